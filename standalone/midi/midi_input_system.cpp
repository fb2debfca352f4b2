/*
 * Lists the ALSA and JACK inputs through RtMidi and makes the port for a chosen one. Callers get
 * the system from SystemMidiInputs, which gives the one set by SetMidiInputSystem or else the
 * RtMidi one. The client name and current system are function-local statics, so they exist on
 * first use whatever the order of static initialisation.
 */
#include "standalone/midi/midi_input_system.h"

#include <unistd.h>

#include "standalone/midi/qv_midi_in_port_rtmidi.h"

namespace {

// This order fixes each input's index, which stored choices are compared with.
constexpr RtMidi::Api kApis[] = {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK};

std::string& ClientName() {
  static std::string name = "ironwake";
  return name;
}

class RtMidiInputs : public IMidiInputSystem {
 public:
  bool Available(RtMidi::Api api) override {
    // Without the sequencer device RtMidi's ALSA side throws; JACK answers
    // with no ports when no server is there.
    if (api == RtMidi::LINUX_ALSA) return access("/dev/snd/seq", R_OK | W_OK) == 0;
    return api == RtMidi::UNIX_JACK;
  }
  std::vector<std::string> PortNames(RtMidi::Api api) override {
    std::vector<std::string> names;
    try {
      RtMidiIn in(api, ClientName());
      const unsigned count = in.getPortCount();
      for (unsigned i = 0; i < count; ++i) names.push_back(in.getPortName(i));
    } catch (const RtMidiError&) {
      // An error part way through yields no names rather than some of them.
      names.clear();
    }
    return names;
  }
  std::unique_ptr<IQvMidiInPort> MakePort(const MidiInputSource& source) override {
    return std::make_unique<QvMIDIInPortRtMidi>(source, ClientName());
  }
};

IMidiInputSystem& Real() {
  static RtMidiInputs real;
  return real;
}

IMidiInputSystem*& Current() {
  static IMidiInputSystem* current = &Real();
  return current;
}

}  // namespace

std::vector<MidiInputSource> ListMidiInputs(IMidiInputSystem& system) {
  std::vector<MidiInputSource> inputs;
  for (RtMidi::Api api : kApis) {
    if (!system.Available(api)) continue;
    const std::vector<std::string> names = system.PortNames(api);
    // i counts within one API, unlike the position in the whole list: after two ALSA inputs, the
    // first JACK input has port 0 but index 2.
    for (unsigned i = 0; i < names.size(); ++i) inputs.push_back({api, i, names[i]});
  }
  return inputs;
}

IMidiInputSystem& SystemMidiInputs() { return *Current(); }

void SetMidiClientName(const std::string& clientName) { ClientName() = clientName; }

// The system is not owned and has to outlive its use. Objects already holding a reference from
// SystemMidiInputs keep the earlier one.
void SetMidiInputSystem(IMidiInputSystem* system) { Current() = system != nullptr ? system : &Real(); }

int32_t QvEnumerateMidiInDevices(std::vector<std::string>* names) {
  names->clear();
  for (const MidiInputSource& input : ListMidiInputs(SystemMidiInputs())) names->push_back(input.name);
  return 0;
}
