#include "standalone/hosting/midi_mapping_table.h"

#include "platform/vst3/interface_ptr.h"

using namespace Steinberg;

MidiMappingTable& ProgramMidiMapping() {
  static MidiMappingTable table;
  return table;
}

void FillMidiMappingTable(Vst::IEditController* controller, Vst::IComponent* component, MidiMappingTable& table) {
  auto mapping = InterfacePtr<Vst::IMidiMapping>::queryFrom(controller);
  if (!mapping) return;
  table.entries.fill(MidiMappingEntry{});
  if (component == nullptr || component->getBusCount(Vst::kEvent, Vst::kInput) < 1) return;
  Vst::BusInfo bus{};
  if (component->getBusInfo(Vst::kEvent, Vst::kInput, 0, bus) != kResultOk || bus.channelCount < 1) return;
  for (int n = 0; n < MidiMappingTable::kEntries; ++n) {
    Vst::ParamID id = 0;
    if (mapping->getMidiControllerAssignment(0, 0, static_cast<Vst::CtrlNumber>(n), id) == kResultOk) {
      table.entries[static_cast<size_t>(n)] = {true, static_cast<uint8_t>(n), id};
    }
  }
}
