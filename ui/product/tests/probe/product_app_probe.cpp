// The product app in a process of its own, for the checks in python:
//   prefs DIR              Vorn and Kesh apps store "LastFileDir" (DIR/vorn,
//                          DIR/kesh) and "TunerMute"; prints the file's path
//   update HOST CA         the editor's start over the web service at HOST:
//                          prints "notice <release id> <version>" when the
//                          notice of a newer release opens, "none" after 30 s
// Folders come from the environment (HOME, XDG_*), as in a host.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/product/qv_varnholt_app.h"
#include "app/web/qv_update_manager.h"
#include "foundation/qv_preferences.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "plugin/core/adapter/k47_web_session.h"
#include "tools/probe/probe_main.h"
#include "ui/product/k47_product_ui.h"

namespace {

QvAppInitParams Params(const QvModuleRecord* module, uint32_t productCode, ZqNativeWindow parent) {
  QvAppInitParams params;
  params.windowMode = 5;
  params.moduleHandle = module;
  params.resourceFolder = "";
  params.company = "Vantrel";
  params.productCode = productCode;
  params.parentWindow = parent;
  return params;
}

int Prefs(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  static const QvModuleRecord vornModule{"Vorn", {1, 2, 0, 0}, "Ironwake: Vorn", nullptr, nullptr, nullptr};
  static const QvModuleRecord keshModule{"Kesh", {1, 2, 0, 0}, "Ironwake: Kesh", nullptr, nullptr, nullptr};
  ZqNativeWindow parent = ZqHeadlessCreateWindow(nullptr, ZqPoint(1200, 600), true);
  QvVarnholtApp vorn;
  QvVarnholtApp kesh;
  if (!vorn.Init(Params(&vornModule, kQvProductHandleVorn, parent)) ||
      !kesh.Init(Params(&keshModule, kQvProductHandleKesh, parent))) {
    return 1;
  }
  vorn.SetPreference("LastFileDir", QvVariant::FromCString((dir + "/vorn").c_str()));
  kesh.SetPreference("LastFileDir", QvVariant::FromCString((dir + "/kesh").c_str()));
  kesh.SetPreference("TunerMute", QvVariant(true));
  std::printf("%s\n", vorn.GetPreferences()->GetPath().CStr());
  kesh.Shutdown();
  vorn.Shutdown();
  ZqHeadlessDestroyWindow(parent);
  return 0;
}

// Writes down the notice instead of opening the dialog.
class NoticeUi : public K47ProductUi {
 public:
  bool OpenUpdateNotice(QvVarnholtApp&, uint32_t releaseId, const QvString& versionText) override {
    std::printf("notice %u %s\n", releaseId, versionText.CStr());
    std::fflush(stdout);
    shown = true;
    return true;
  }
  bool shown = false;
};

int Update(int argc, char** argv) {
  if (argc != 3) return 2;
  K47OpenWebSessionAt("Vorn", 0x01020000, argv[1], argv[2]);
  static const QvModuleRecord module{"Vorn", {1, 2, 0, 0}, "Ironwake: Vorn", nullptr, nullptr, nullptr};
  ZqNativeWindow parent = ZqHeadlessCreateWindow(nullptr, ZqPoint(1200, 600), true);
  int result = 1;
  {
    QvVarnholtApp app;
    auto ui = std::make_unique<NoticeUi>();
    NoticeUi* notices = ui.get();
    app.SetProductUi(std::move(ui));
    if (app.Init(Params(&module, kQvProductHandleVorn, parent))) {
      auto* port = dynamic_cast<ZqWindowPortHeadless*>(app.GetRootWidget()->GetWindowPort());
      for (int i = 0; i < 3000 && !notices->shown; ++i) {
        if (port) port->RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!notices->shown) std::printf("none\n");
      result = 0;
      app.Shutdown();
    }
  }
  K47CloseWebSession();
  ZqHeadlessDestroyWindow(parent);
  return result;
}

const IwProbeCommand kCommands[] = {
    {"prefs", "DIR: both variants store their keys; prints the preferences file", &Prefs},
    {"update", "HOST CA: the start's update check; prints the notice or none", &Update},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_product_app_probe", kCommands, argc, argv);
}
