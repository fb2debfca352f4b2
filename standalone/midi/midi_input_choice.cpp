/*
 * Keeps the list of inputs beside the controller's single port. EnumerateMidiInputs has to run
 * first, because restoring and choosing look inputs up in entries_, where deviceIndex is the
 * position in the list from ListMidiInputs. Both then open by name through the controller, which
 * searches the system afresh.
 */
#include "standalone/midi/midi_input_choice.h"

#include <string>
#include <utility>

int32_t MidiInputChoice::EnumerateMidiInputs(IMidiEventDelegate* delegate) {
  entries_.clear();
  const std::vector<MidiInputSource> inputs = ListMidiInputs(system_);
  for (size_t i = 0; i < inputs.size(); ++i) entries_.push_back({inputs[i].name, static_cast<int32_t>(i), false});
  delegate_ = delegate;
  controller_.SetDelegate(delegate);
  QvSystemMidiMsgPort* port = controller_.Port();
  if (port == nullptr) return 1;
  port->SetConsumer(&controller_);
  // A port that is still open answers 2 here and is left running.
  return port->Open();
}

void MidiInputChoice::CloseMidiInput() {
  delegate_ = nullptr;
  controller_.SetDelegate(nullptr);
  controller_.Delete();
}

int32_t MidiInputChoice::RestoreMidiPreferences(const QvVariant& stored) {
  if (stored.GetType() != kQvVariantDictionary || stored.GetCount() < 2) return 0;
  std::vector<std::pair<std::string, int64_t>> pairs;
  const uint32_t entries = stored.GetCount();
  // The member count bounds the numbers tried: 4 members give n = 0, 1 and 2. A number whose name
  // or tag has the wrong type is skipped.
  for (uint32_t n = 0; n + 1 < entries; ++n) {
    const std::string number = std::to_string(n);
    const QvVariant& name = stored.MemberConst(("MidiDeviceName" + number).c_str());
    const QvVariant& tag = stored.MemberConst(("MidiDeviceTag" + number).c_str());
    if (name.GetType() != kQvVariantString || tag.GetType() > kQvVariantUInt64) continue;
    pairs.emplace_back(name.GetString().CStr(), tag.ToInt64());
  }
  for (const auto& [name, index] : pairs) {
    for (MidiDeviceEntry& entry : entries_) {
      // Name and index both have to match, so an input that has moved in the list since it was
      // stored is not opened.
      if (entry.name != name || entry.deviceIndex != index) continue;
      const int32_t opened = controller_.Open(name, system_);
      if (opened >= 0) entry.open = true;
      // The first match decides, even if its open fails; later pairs are not tried.
      return opened;
    }
  }
  return 0;
}

int32_t MidiInputChoice::Choose(int32_t tag, const std::function<void(const char*, int)>& warn) {
  int32_t result = 0;
  if (tag == kNone) {
    controller_.Close();
  } else {
    std::string name;
    for (const MidiDeviceEntry& entry : entries_) {
      if (entry.deviceIndex == tag) name = entry.name;
    }
    result = controller_.Open(name, system_);
    if (result < 0 && warn) warn(kOpenFailed, result);
  }
  for (MidiDeviceEntry& entry : entries_) entry.open = entry.deviceIndex == tag;
  return result;
}

void MidiInputChoice::SelectMidiMenuItems(const std::function<void(int32_t)>& select) const {
  for (const MidiDeviceEntry& entry : entries_) {
    if (entry.open) select(entry.deviceIndex);
  }
}
