// Puts the editor window together from the built Vorn skin on a headless
// port, as the main view opens it, and writes what the window shows into
// PNG files in the folder given: once as it opens, once with the learn-mode
// switch's learning marker set. Prints the points and rectangles a check
// should probe as JSON (the marker, the page buttons), taken from the
// widgets themselves.
#include <cstdio>
#include <memory>
#include <string>

#include "app/framework/testing/test_skin_loader.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_radio_widget.h"
#include "ui/factory/varnholt_widget_factory.h"
#include "ui/skin/testing/product_skin_session.h"
#include "ui/widgets/k47_midi_learn_toggle.h"

namespace {

int Run(const std::string& folder) {
  VarnholtWidgetFactory factory{QvString(K47TestSkinFolder().c_str())};
  factory.SetSkinLoader(K47PanelLoader());
  ZqHeadlessSetClock(1000);
  std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(1200, 600);
  if (!port) return 1;
  ZqRootWidget* root = port->GetRootWidget();
  root->SetVisible(true, false);
  int32_t error = 0;
  ZqWidget* window = K47LoadMainWindow(factory, root, &error);
  if (!window) {
    std::fprintf(stderr, "the window did not load: %d\n", error);
    return 1;
  }
  auto* learn = dynamic_cast<K47MidiLearnToggle*>(window->FindWidgetById(QvTestFourCC("mlrn")));
  if (!learn) {
    std::fprintf(stderr, "no learn-mode switch\n");
    return 1;
  }
  root->Invalidate();
  port->RunPending();
  if (!port->DumpPng((folder + "/window.png").c_str())) return 1;
  learn->SetLearningMarker(true);
  learn->Invalidate();
  port->RunPending();
  if (!port->DumpPng((folder + "/learning.png").c_str())) return 1;

  const ZqRect r = learn->GetRectInRoot();
  std::printf("{\"marker\": {\"x\": %d, \"y\": %d}, \"pages\": [", r.left + 10, r.top + 13);
  // The selector renumbers its buttons: they are found through it.
  auto* selector = dynamic_cast<ZqRadioWidget*>(window->FindWidgetById(QvTestFourCC("nvrd")));
  for (int32_t i = 0; i < 4; ++i) {
    const ZqWidget* button = selector ? selector->GetButton(i) : nullptr;
    if (!button) {
      std::fprintf(stderr, "no page button %d\n", i + 1);
      return 1;
    }
    const ZqRect b = button->GetRectInRoot();
    std::printf("%s[%d, %d, %d, %d]", i ? ", " : "", b.left, b.top, b.right, b.bottom);
  }
  std::printf("]}\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !K47StartProductSkin()) return 2;
  const int result = Run(argv[1]);
  K47StopProductSkin();
  return result;
}
