// The request operations every bridge performs the same way on the
// processor, whether the request came as a message or as a direct call:
// group queries, the MIDI assignment list's read-modify-write, and the
// records made of the processor's facts. The caller holds the processor's
// request lock where IQvRequestProcessor asks for it.
#pragma once

#include <cstdint>

#include "plugin/vst3/shell/param_group_reply.h"
#include "plugin/vst3/shell/preset_records.h"
#include "plugin/vst3/shell/request_processor.h"
#include "plugin/vst3/shell/status_records.h"

// -> the entry's place in the list, or -1 when the parameter has none.
int32_t QvFindMidiAssign(const QvMidiAssignList& list, uint32_t paramId);

// The controller assigned to the parameter, 255 when none is.
uint8_t QvAssignedController(IQvRequestProcessor& processor, uint32_t paramId);

// The parameter is driven by controller from now on (255: by none): the
// list's entry takes it, or a new entry is appended; the controller map is
// made again and, when the controller has moved before, the parameter takes
// its position at once. -> QvBridgeResult::kOk, or kNoMessage with the list
// unchanged when it is full.
int32_t QvAssignMidiController(IQvRequestProcessor& processor, int32_t paramId, uint8_t controller);

// The group's first ids, their values (or, midiForm, their assignments: kind
// 2 with the controller number, kind 0 with 255 when none), at most
// capacity entries. -> the number of ids in the group, or -1 for a group
// the variant lacks (nothing written).
int32_t QvFillParamGroup(IQvRequestProcessor& processor, int32_t paramClass, int32_t group, bool midiForm,
                         QvParamGroupEntry* entries, uint32_t capacity);

// The current preset's facts, its name and path always ending in NUL.
void QvReadPresetInfo(IQvRequestProcessor& processor, QvPresetInfo* info);

// The module's packed version and the engine's version answer; the build
// text always ends in NUL.
void QvMakePluginVersionInfo(uint32_t moduleVersion, QvPluginVersionInfo* info);
