// What the session tests run in a process of their own:
//   session PATH              saves an 8 MiB state that changes every round
//                             at PATH, for ever, for a test to kill
//   prefs                     saves the preferences (under XDG_CONFIG_HOME)
//                             with a 1 MiB value that changes every round,
//                             for ever
//   real-save BUNDLE PATH OUT loads the Vorn module, moves a parameter, and
//                             saves its session at PATH and its state at OUT
//   real-restore BUNDLE PATH DEFAULT OUT
//                             loads it, writes its state at DEFAULT, restores
//                             the session at PATH and writes its state at OUT
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/qv_preferences.h"
#include "platform/vst3/hosting/kit_object.h"
#include "platform/vst3/hosting/memory_stream.h"
#include "platform/vst3/interface_ptr.h"
#include "standalone/hosting/ktr_vst_host.h"
#include "standalone/hosting/session_file.h"
#include "standalone/hosting/tests/session_helper/round_state.h"

using namespace Steinberg;

namespace {

class RoundComponent : public Hosting::KitObject<Vst::IComponent> {
 public:
  uint32_t round = 0;
  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  tresult getControllerClassId(TUID) override { return kResultFalse; }
  tresult setIoMode(Vst::IoMode) override { return kResultOk; }
  int32 getBusCount(Vst::MediaType, Vst::BusDirection) override { return 0; }
  tresult getBusInfo(Vst::MediaType, Vst::BusDirection, int32, Vst::BusInfo&) override { return kResultFalse; }
  tresult getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&) override { return kNotImplemented; }
  tresult activateBus(Vst::MediaType, Vst::BusDirection, int32, TBool) override { return kResultOk; }
  tresult setActive(TBool) override { return kResultOk; }
  tresult setState(IBStream*) override { return kResultOk; }
  tresult getState(IBStream* stream) override {
    std::vector<uint8_t> bytes = RoundState(round);
    int32 n = 0;
    return stream->write(bytes.data(), static_cast<int32>(bytes.size()), &n);
  }
};

int SessionLoop(const char* path) {
  auto component = InterfacePtr<RoundComponent>::adopt(new RoundComponent);
  for (uint32_t round = 1;; ++round) {
    component->round = round;
    if (KtrSaveSession(component.get(), path) != 0) return 1;
  }
}

int PrefsLoop() {
  QvPreferences prefs("Vantrel", "Vorn", "Ironwake", 0);
  for (int32_t round = 1;; ++round) {
    prefs.SetValue("Round", QvVariant(round));
    prefs.SetValue("Blob", QvVariant::FromCString(RoundText(static_cast<uint32_t>(round)).c_str()));
    if (!prefs.Save()) return 1;
  }
}

bool WriteState(Vst::IComponent* component, const char* path) {
  auto stream = InterfacePtr<Hosting::MemoryStream>::adopt(new Hosting::MemoryStream);
  if (component == nullptr || component->getState(stream.get()) != kResultOk) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(stream->bytes().data()), static_cast<std::streamsize>(stream->bytes().size()));
  return static_cast<bool>(out);
}

int Load(KtrVSTHost& host, const char* bundle) {
  const int32_t r = host.LoadPlugin({48000.0, "Ironwake: Vorn/1.00", bundle, "Vorn", "Vantrel"});
  if (r != 0) std::fprintf(stderr, "session_helper: %s: %d %s\n", bundle, r, host.LoadError().c_str());
  return r;
}

int RealSave(const char* bundle, const char* path, const char* out) {
  KtrVSTHost host;
  if (Load(host, bundle) != 0 || host.Processor().Start() != 0) return 1;
  // The first continuous parameter the controller lists, moved through the
  // processor as an editor edit would be.
  Vst::ParameterInfo info{};
  for (int32 i = 0; i < host.Controller()->getParameterCount(); ++i) {
    if (host.Controller()->getParameterInfo(i, info) == kResultOk && info.stepCount == 0 &&
        (info.flags & Vst::ParameterInfo::kCanAutomate) != 0 && (info.flags & Vst::ParameterInfo::kIsBypass) == 0) {
      break;
    }
  }
  // For a moment after it reports its values to the host, the plug-in takes
  // what the host sends as their echo; the edit comes after that.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  host.Processor().QueueParameterChange(info.id, 0.3);
  const ChannelLayout layout{1, 0, 2, 0};
  std::vector<float> in(256), outBuffer(512);
  for (int block = 0; block < 8; ++block) host.Processor().Process(in.data(), outBuffer.data(), 256, 0, &layout);
  host.Processor().Stop();
  std::printf("moved parameter 0x%x to 0.3\n", info.id);
  return WriteState(host.Component(), out) && host.SaveSession(path) == 0 ? 0 : 1;
}

int RealRestore(const char* bundle, const char* path, const char* defaults, const char* out) {
  KtrVSTHost host;
  if (Load(host, bundle) != 0) return 1;
  if (!WriteState(host.Component(), defaults)) return 1;
  host.SetWarningHandler([](const std::string& w) { std::fprintf(stderr, "%s\n", w.c_str()); });
  if (host.RestoreSession(path) != 0) return 1;
  return WriteState(host.Component(), out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "session" && argc == 3) return SessionLoop(argv[2]);
  if (mode == "prefs" && argc == 2) return PrefsLoop();
  if (mode == "real-save" && argc == 5) return RealSave(argv[2], argv[3], argv[4]);
  if (mode == "real-restore" && argc == 6) return RealRestore(argv[2], argv[3], argv[4], argv[5]);
  std::fprintf(stderr, "usage: session_helper session PATH | prefs | real-save BUNDLE PATH OUT |"
                       " real-restore BUNDLE PATH DEFAULT OUT\n");
  return 2;
}
