// probe root OUT_DIR
//
// A 300 x 200 root on its opaque black background, repainted whole through
// its window port's draw context as the window's paint does, written as
// root.png for the check that reads its pixels back with ImageMagick. The
// scene, whose colours the check knows:
//   A     {20, 20, 140, 120}    0xFFC82828, under its later sibling
//   B     {80, 60, 200, 160}    0xFF2828C8
//   panel {210, 20, 290, 120}   0xFF3C8C3C, disabled, holding
//   child {230, 40, 270, 80}    0xFFFFFFFF (panel coordinates 20..60)
//         the panel's grey of alpha 0x40 dims both
//   grip  16 x 16 of 0xFFE0C020 at the bottom right corner
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/tests/probe/probe.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/testing/test_paint_widget.h"
#include "gui/toolkit/testing/test_window_port.h"

namespace {

bool PaintRoot(const std::string& dir) {
  auto context = ZqMemoryDrawContextCairo::Create(ZqPoint(300, 200));
  if (!context) return false;
  ZqTestWindowPort port(300, 200);
  port.drawContext = context.get();
  ZqRootWidget& root = port.Root();

  root.AddChild(new ZqTestPaintWidget(1, ZqRect(20, 20, 140, 120), ZqColor::FromArgb(0xFFC82828u)), false);
  root.AddChild(new ZqTestPaintWidget(2, ZqRect(80, 60, 200, 160), ZqColor::FromArgb(0xFF2828C8u)), false);
  auto* panel = new ZqPanelWidget(3, ZqRect(210, 20, 290, 120), ZqColor::FromArgb(0xFF3C8C3Cu));
  panel->AddChild(new ZqTestPaintWidget(4, ZqRect(20, 20, 60, 60), ZqColor::FromArgb(0xFFFFFFFFu)), false);
  root.AddChild(panel, false);
  panel->SetEnabled(false, false);

  ZqImage* grip = ZqImage::CreateFromPixels(std::vector<uint32_t>(16 * 16, 0xFFE0C020u), ZqPoint(16, 16));
  if (!grip) return false;
  root.SetResizeGrip(ZqPoint(16, 16), grip);
  grip->Release();

  root.PaintRect(root.GetSizeRect());
  port.drawContext = nullptr;
  if (port.contextsTaken != 1 || port.contextsReleased != 1) return false;
  return ProbeWriteSnapshot(*context, dir + "/root.png");
}

}  // namespace

int probe_root(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: root OUT_DIR\n");
    return 2;
  }
  ZqUseTestFonts();
  if (!ZqGraphicsStartup()) {
    std::fprintf(stderr, "root: the graphics runtime did not start\n");
    return 1;
  }
  const bool ok = PaintRoot(argv[1]);
  ZqImageDB::Shutdown();
  ZqGraphicsShutdown();
  if (!ok) {
    std::fprintf(stderr, "root: could not paint or write root.png into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
