// Asks a module's edit controller for parameter texts as a host does:
// loads the bundle, sets the plug-in up through the host kit and, for the
// one parameter titled TITLE, prints "<index> <title>" and then,
// for each plain value, the controller's text of its normalised value.
//
//   vst3_param_text_probe <bundle> <title> <plain>...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/qv_utf8.h"
#include "platform/vst3/hosting/factory_classes.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/loaded_module.h"
#include "platform/vst3/hosting/plugin_provider.h"

using namespace Steinberg;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "vst3_param_text_probe: %s\n", why.c_str());
  return 1;
}

std::string Utf8(const char16_t* text) {
  char out[512];
  QvUtf16ToUtf8(text, out, sizeof out);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: vst3_param_text_probe <bundle> <title> <plain>...");
  Hosting::LoadedModule module(Hosting::LoadedModule::binaryOf(argv[1]));
  if (!module.loaded()) return Fail("cannot load the module: " + module.error());
  auto host = InterfacePtr<Hosting::HostApplication>::adopt(new Hosting::HostApplication);
  TUID cid{};
  if (!Hosting::findClassOfCategory(module.factory().get(), "Audio Module Class", cid)) return Fail("no processor class");
  Hosting::PluginProvider plugin(module.factory(), cid, host.get());
  if (!plugin.setupPlugin() || plugin.controller() == nullptr) return Fail("set-up failed: " + plugin.error());
  Vst::IEditController* controller = plugin.controller();

  int32 found = -1;
  Vst::ParameterInfo info{};
  for (int32 i = 0; i < controller->getParameterCount(); ++i) {
    Vst::ParameterInfo candidate{};
    if (controller->getParameterInfo(i, candidate) != kResultOk) continue;
    if (Utf8(candidate.title) != argv[2]) continue;
    if (found >= 0) return Fail(std::string("more than one parameter named ") + argv[2]);
    found = i;
    info = candidate;
  }
  if (found < 0) return Fail(std::string("no parameter named ") + argv[2]);
  std::printf("%d %s\n", static_cast<int>(found), Utf8(info.title).c_str());
  for (int i = 3; i < argc; ++i) {
    const Vst::ParamValue normalized = controller->plainParamToNormalized(info.id, std::strtod(argv[i], nullptr));
    Vst::String128 text{};
    if (controller->getParamStringByValue(info.id, normalized, text) != kResultOk) return Fail("no text");
    std::printf("%s\n", Utf8(text).c_str());
  }
  return 0;
}
