// probe tree OUT_DIR
//
// Draws small widget trees into memory contexts and writes each as a
// straight-alpha PNG, for the check that reads their pixels back with
// ImageMagick. The scenes, whose colours the check knows:
//   fitted.png    200 x 200: a 100 x 50 picture of 0xFF3070B0, fitted
//   border.png    40 x 30: fill 0xFF2060A0 inside a 2-pixel border 0xFFD04010
//   gradient0.png, gradient135.png  100 x 100: a gradient from 0xFFFA1414
//                 to 0xFF1414FA, stops 0.2 and 0.8, at 0 and 135 degrees
//   siblings.png  120 x 120: A {10, 10, 70, 70} 0xFFC82828 drawn alone, at
//                 once, with its later sibling B {40, 40, 100, 100} 0xFF2828C8
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/tests/probe/probe.h"
#include "gui/toolkit/core/zq_fill.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/testing/test_paint_widget.h"

bool ProbeWriteSnapshot(ZqMemoryDrawContextCairo& context, const std::string& path) {
  ZqImage* snapshot = context.CreateSnapshotImage();
  if (!snapshot) return false;
  const ZqPoint size = snapshot->PixelSize();
  const std::vector<uint8_t> png =
      ZqEncodePng(snapshot->Pixels(), static_cast<uint32_t>(size.x), static_cast<uint32_t>(size.y));
  snapshot->Release();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

namespace {

// Draws top's whole tree into a fresh context of its size and writes it.
bool WriteTree(ZqWidget& top, const std::string& path) {
  auto context = ZqMemoryDrawContextCairo::Create(top.GetSizeRect().Size());
  if (!context) return false;
  top.DrawSubtree(*context, top.GetSizeRect(), false, false);
  return ProbeWriteSnapshot(*context, path);
}

bool Fitted(const std::string& dir) {
  ZqImage* picture = ZqImage::CreateFromPixels(std::vector<uint32_t>(100 * 50, 0xFF3070B0u), ZqPoint(100, 50));
  if (!picture) return false;
  ZqTestPaintWidget widget(1, ZqRect(0, 0, 200, 200), ZqColor(), picture);
  picture->Release();
  widget.SetImageScaleMode(kZqImageFitted, false);
  return WriteTree(widget, dir + "/fitted.png");
}

bool Border(const std::string& dir) {
  ZqTestPaintWidget widget(1, ZqRect(0, 0, 40, 30), ZqColor::FromArgb(0xFF2060A0u));
  widget.SetBorderColor(ZqColor::FromArgb(0xFFD04010u), false);
  widget.SetBorderWidth(2, false);
  return WriteTree(widget, dir + "/border.png");
}

bool Gradient(const std::string& dir, int32_t angle) {
  ZqFill fill;
  fill.kind = kZqFillGradient;
  fill.colorCount = 2;
  fill.colors[0] = ZqColor::FromArgb(0xFFFA1414u);
  fill.colors[1] = ZqColor::FromArgb(0xFF1414FAu);
  fill.stops[0] = 0.2f;
  fill.stops[1] = 0.8f;
  fill.angle = angle;
  ZqTestPaintWidget widget(1, ZqRect(0, 0, 100, 100), ZqColor());
  widget.SetFill(fill, false);
  return WriteTree(widget, dir + "/gradient" + std::to_string(angle) + ".png");
}

bool Siblings(const std::string& dir) {
  ZqTestPaintWidget top(1, ZqRect(0, 0, 120, 120), ZqColor());
  auto* a = new ZqTestPaintWidget(2, ZqRect(10, 10, 70, 70), ZqColor::FromArgb(0xFFC82828u));
  auto* b = new ZqTestPaintWidget(3, ZqRect(40, 40, 100, 100), ZqColor::FromArgb(0xFF2828C8u));
  top.AddChild(a, false);
  top.AddChild(b, false);
  auto context = ZqMemoryDrawContextCairo::Create(ZqPoint(120, 120));
  if (!context) return false;
  a->RenderImmediate(context.get(), nullptr, true);
  return ProbeWriteSnapshot(*context, dir + "/siblings.png");
}

}  // namespace

int probe_tree(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tree OUT_DIR\n");
    return 2;
  }
  ZqUseTestFonts();
  if (!ZqGraphicsStartup()) {
    std::fprintf(stderr, "tree: the graphics runtime did not start\n");
    return 1;
  }
  const std::string dir = argv[1];
  const bool ok = Fitted(dir) && Border(dir) && Gradient(dir, 0) && Gradient(dir, 135) && Siblings(dir);
  ZqGraphicsShutdown();
  if (!ok) {
    std::fprintf(stderr, "tree: could not draw or write the scenes into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
