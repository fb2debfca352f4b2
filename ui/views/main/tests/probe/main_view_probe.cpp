// Drives the main view on the view rig so that a python check can read what
// it left outside: the preferences file, and what the desktop's opener was
// given (the recording xdg-open must be first on PATH).
#include <cstdio>
#include <filesystem>

#include "app/web/rw_web.h"
#include "foundation/qv_preferences.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "tools/probe/probe_main.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/main/k47_main_view_controller.h"

namespace {

// "run": first use of the drawer state, an opened preset file, the support
// page and the guide; the preferences file is copied to <copy> before the
// rig's folders go; prints "host <web host>" and "guide <path>".
int Run(int argc, char** argv) {
  if (argc != 2) return 2;
  K47ViewRig rig;
  if (!rig.IsReady()) return 1;
  ZqWidget* window = rig.LoadPanel("app-main.xml");
  if (!window) return 1;
  auto* view = new K47MainViewController(&rig.App(), window);
  const RwWeb& web = *RwWeb::GetInstance();
  rig.SetRootController(view);
  rig.Bridge().SetValue(0x1F201, K47Int(0));
  view->ShowInitialView(1);
  rig.Step();
  const char* paths[] = {"/tmp/iw-main-view-probe/Tone.vorn"};
  view->FileDialogCompleted(K47MainViewController::kOpenDialog,
                            QvFileList{paths, 1, "/tmp/iw-main-view-probe"});
  view->RunHelpCommand(static_cast<int32_t>(ZqFourCC("phlo")));
  view->RunHelpCommand(static_cast<int32_t>(ZqFourCC("qkst")));
  rig.Step();
  QvString guide = rig.App().GetResourceFolder();
  guide.AppendPathSeparator();
  guide.Append("IronwakeQuickStart.pdf");
  std::error_code error;
  std::filesystem::copy_file(rig.App().GetPreferences()->GetPath().CStr(), argv[1],
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) return 1;
  std::printf("host %s\nguide %s\n", web.GetHost().CStr(), guide.CStr());
  std::fflush(stdout);
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"run", "<copy> -> the preferences file at copy; host <web host>, guide <path>", Run},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_ui_views_main_probe", kCommands, argc, argv); }
