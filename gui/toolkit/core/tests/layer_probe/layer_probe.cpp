// UI layers painted by a headless 200 x 100 port over a root of a known
// colour and written with the port's DumpPng, for the ImageMagick check:
//   overlay OUT_DIR  a modal layer of opacity 128 on an opaque fill over
//                    the whole root, as overlay.png
//   fade OUT_DIR     content fading in on a layer, painted half way through
//                    a 200 ms fade, as fade.png; prints 'opacity N'
#include <cstdio>
#include <memory>
#include <string>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "tools/probe/probe_main.h"

namespace {

constexpr ZqColor kRootColour(40, 80, 200, 255);
constexpr ZqColor kLayerColour(220, 180, 40, 255);
constexpr ZqColor kContentColour(250, 250, 250, 255);
constexpr uint32_t kStart = 5000;

// A running toolkit and a shown port whose root has the known colour.
struct Window {
  Window() {
    ZqToolkitInit(0);
    ZqHeadlessSetClock(kStart);
    port = ZqWindowPortHeadless::Create(200, 100);
    if (!port) return;
    ZqRootWidget& root = *port->GetRootWidget();
    root.SetFillColor(kRootColour, false);
    root.SetVisible(true, false);
    root.Invalidate();
    port->RunPending();
  }
  ~Window() {
    port.reset();
    ZqToolkitShutdown();
  }
  // The clock ms after the port attached, and one loop step.
  void At(uint32_t ms) {
    ZqHeadlessSetClock(kStart + ms);
    port->RunPending();
  }
  bool Dump(const char* outDir, const char* name) {
    const std::string path = std::string(outDir) + "/" + name;
    if (port->DumpPng(path.c_str())) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }

  std::unique_ptr<ZqWindowPortHeadless> port;
};

int probe_overlay(int argc, char** argv) {
  if (argc < 2) return 2;
  Window window;
  if (!window.port) return 1;
  window.port->GetRootWidget()->OpenModalLayer(0, 128, kLayerColour);
  window.At(20);
  return window.Dump(argv[1], "overlay.png") ? 0 : 1;
}

int probe_fade(int argc, char** argv) {
  if (argc < 2) return 2;
  Window window;
  if (!window.port) return 1;
  ZqPanelWidget content(1, ZqRect(50, 25, 150, 75), kContentColour);
  ZqLayerTransition fade;
  fade.flags = kZqTransitionFade;
  fade.duration = 200;
  ZqRootWidget& root = *window.port->GetRootWidget();
  root.PushNonModalLayerWithContent(&content, fade, ZqColor(0, 0, 0, 0));
  window.At(20);
  window.At(120);
  ZqBackingLayer* layer = content.GetBackingLayer();
  if (!layer) return 1;
  std::printf("opacity %d\n", layer->GetOpacity());
  const bool written = window.Dump(argv[1], "fade.png");
  root.PopLayer();
  return written ? 0 : 1;
}

const IwProbeCommand kCommands[] = {
    {"overlay", "overlay OUT_DIR: a layer of opacity 128 over the root, as overlay.png", probe_overlay},
    {"fade", "fade OUT_DIR: content half way through a fade in, as fade.png; prints 'opacity N'", probe_fade},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("zqcore_layer_probe", kCommands, argc, argv); }
