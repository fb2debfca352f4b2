// The product's UI event codes: one numbering for the editor's whole user
// interface, below the framework's own (0x10000 and up). Payloads as noted.
#pragma once

#include <cstdint>

enum QvProductEventCode : uint32_t {
  kQvEventHostParameter = 1,          // {"paramID": UInt32, "value": Bool, Int32 or Float}
  kQvEventLibraryStarted = 3,         // the operation's dictionary
  kQvEventLibraryFinished = 5,        // the operation's dictionary with "result"
  kQvEventToggleUtilityDrawer = 7,    // Int32 0
  kQvEventCloseIRPicker = 9,          // Int32 0
  kQvEventLoadIRFile = 10,            // {"channel": UInt32, "path": String}
  kQvEventTogglePresetBrowser = 11,   // Int32 0
  kQvEventPresetChanged = 13,         // Empty
  kQvEventStepPreset = 14,            // Int32: 1 next, 0 previous
  kQvEventAskOverwritePreset = 15,    // String
  kQvEventOpenPreferences = 23,       // any
  kQvEventParameterFromUI = 24,       // {"paramID": Int32, "value", "source"}
  kQvEventExternalNotification = 25,  // {"what", "intParam1", "intParam2", "intParam3": Int32}
  kQvEventStatusMessage = 26,         // {"text": String; "error": Int32, absent for a plain message}
  kQvEventClearStatusMessage = 27,    // Empty or Int32 0
  kQvEventStatusHint = 28,            // String
  kQvEventTooltip = 29,               // {"widgetID", "parentID": UInt32}
  kQvEventIRMissing = 30,             // {"index", "name", "result"[, "name2", "result2"]}
  kQvEventParameterSelected = 31,     // UInt32 parameter id
  kQvEventParameterSetFromUI = 32,    // Empty
  kQvEventIRFolderChanged = 33,       // Empty, coalesced
  kQvEventPresetFolderChanged = 34,   // Empty, coalesced
  kQvEventLearnMode = 35,             // Bool
  kQvEventMidiController = 36,        // UInt8 controller number 0..127
  kQvEventLearnArmed = 37,            // UInt32 parameter id, 0xFFFFFFFF for none
  kQvEventRestoreLearnPrompt = 38,    // UInt32
  kQvEventMidiActivity = 39,          // Empty
  kQvEventCheckForUpdates = 40,       // Bool: true when the user asked
  kQvEventUpdateCheckStarted = 41,    // the update manager's information
  kQvEventUpdateCheckFinished = 42,   // the update manager's information
  kQvEventUndo = 43,                  // Empty
  kQvEventRedo = 44,                  // Empty
};
