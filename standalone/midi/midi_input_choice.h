// The MIDI inputs as the audio settings offer them: the list, the input
// the user chose and the one stored from last time. The settings dialog
// owns one and shows it in its MIDI menu.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/qv_variant.h"
#include "standalone/midi/midi_controller.h"

struct MidiDeviceEntry {
  std::string name;
  int32_t deviceIndex;
  bool open;
};

class MidiInputChoice {
 public:
  static constexpr int32_t kNone = -1;  // the menu's "(none)"
  static constexpr const char* kOpenFailed = "Failed to open MIDI device";

  explicit MidiInputChoice(IMidiInputSystem& system = SystemMidiInputs()) : system_(system) {}

  // The list made again (nothing marked open), the delegate kept. With a
  // port, it is opened again for the controller: its open result; else 1.
  int32_t EnumerateMidiInputs(IMidiEventDelegate* delegate);
  // The delegate forgotten, the port closed and gone.
  void CloseMidiInput();
  // stored: the "MidiDevices" preference. The first stored name and index
  // that an entry has exactly is opened: its open result; none: 0.
  int32_t RestoreMidiPreferences(const QvVariant& stored);
  // The menu's choice by tag: kNone closes the input (the port stays),
  // another opens that entry's name; a failure is shown through warn.
  // The open result, 0 for kNone.
  int32_t Choose(int32_t tag, const std::function<void(const char* message, int code)>& warn);
  // select(index) for every entry marked open.
  void SelectMidiMenuItems(const std::function<void(int32_t index)>& select) const;

  const std::vector<MidiDeviceEntry>& Entries() const { return entries_; }
  MidiController& Controller() { return controller_; }

 private:
  IMidiInputSystem& system_;
  std::vector<MidiDeviceEntry> entries_;
  MidiController controller_;
  IMidiEventDelegate* delegate_ = nullptr;
};
