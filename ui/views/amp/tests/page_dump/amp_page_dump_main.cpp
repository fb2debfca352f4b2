// Shows Vorn's amp page on the view rig's headless window with its amp view
// and writes what the window shows into PNG files in the folder given:
// "amp.png" as the page opens, "bypassed.png" with the amp bypass on.
// Prints the page's rectangle in the window as JSON for the check.
#include <cstdio>
#include <string>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/amp/k47_amp_view_controller.h"
#include "ui/widgets/k47_render_disable_view.h"

namespace {

int Run(const std::string& folder) {
  K47ViewRig rig;
  if (!rig.IsReady()) return 1;
  ZqWidget* page = rig.LoadPanel("app-view-amp.xml");
  if (!page) return 1;
  auto* amp = new K47AmpViewController(&rig.App(), page);
  rig.SetRootController(amp);
  rig.Tick(100);
  if (!rig.Port()->DumpPng((folder + "/amp.png").c_str())) return 1;

  // The amp bypass control as the model panels would bind it.
  auto* bypass = new ZqToggleWidget(static_cast<int32_t>(ZqFourCC("tbyp")), ZqRect(0, 0, 1, 1), nullptr);
  bypass->SetVisible(false, false);
  bypass->SetProperty(ZqFourCC("pid_"), ZqVariant::FromInt32(0xC01));
  page->AddChild(bypass, false);
  bypass->SetValue(1, kZqNotifyProgramValueChange, false);
  auto* veiled = dynamic_cast<K47RenderDisableView*>(page);
  if (!veiled || !veiled->dimmed) {
    std::fprintf(stderr, "the page did not dim\n");
    return 1;
  }
  rig.Tick(100);
  if (!rig.Port()->DumpPng((folder + "/bypassed.png").c_str())) return 1;
  const ZqRect r = page->GetRectRelativeTo(nullptr);
  std::printf("{\"page\": [%d, %d, %d, %d]}\n", r.left, r.top, r.right, r.bottom);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return Run(argv[1]);
}
