// Draws a veiled page, a popup frame with its arrow and a fill slider into
// PNG files in the folder given, and prints the points a check should probe
// as JSON: the geometry comes from the widgets themselves.
#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "ui/widgets/k47_fill_slider_widget.h"
#include "ui/widgets/k47_popup_panel_widget.h"
#include "ui/widgets/k47_render_disable_view.h"

namespace {

// Draws the widget at its own size into a new memory surface and writes that to the path. False
// means that the surface could not be made or the file not written.
bool Dump(ZqWidget& widget, const std::string& path) {
  const ZqRect size = widget.GetSizeRect();
  auto context = ZqMemoryDrawContextCairo::Create(size.Size());
  if (!context) return false;
  widget.Draw(*context, size);
  // The overlay is drawn in a second call after the widget, so it ends up on top.
  widget.DrawOverlay(*context);
  // Completes pending drawing before the pixels are read.
  cairo_surface_flush(context->Surface());
  return cairo_surface_write_to_png(context->Surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  // The argument count is tested first, so a wrong call returns 2 without starting the graphics.
  if (argc != 2 || !ZqGraphicsStartup()) return 2;
  const std::string folder = argv[1];

  K47RenderDisableView page(static_cast<int32_t>(ZqFourCC("vwpf")));
  page.SetBounds(ZqRect(0, 0, 40, 30), false);
  page.SetFillColor(ZqColor(200, 100, 40, 255), false);
  page.dimmed = true;

  K47PopupPanelWidget popup(static_cast<int32_t>(ZqFourCC("popu")));
  popup.SetFillColor(ZqColor(30, 120, 200, 255), false);
  popup.SetCornerRadius(8, false);
  popup.SetBounds(ZqRect(0, 0, 120, 80), false);
  popup.SetArrow(60);

  K47FillSliderWidget slider(static_cast<int32_t>(ZqFourCC("thsl")), K47FillSliderWidget::kFromMinimum);
  slider.SetBounds(ZqRect(0, 0, 110, 10), false);
  slider.SetThumbGeometry(ZqPoint{10, 10}, ZqPoint{5, 5});
  // The track starts at 5 and is 100 long for a range of 0 to 100, so one step of the value is one
  // pixel.
  slider.SetTrack(ZqPoint{5, 5}, 100, false);
  slider.SetThumbColor(ZqColor(255, 255, 255, 255));
  slider.SetRange(0, 100, false);
  slider.SetValue(50, ZqFourCC("!pvc"), false);
  // Both rectangles depend on the geometry, range and value set above, so they are read last.
  const ZqRect thumb = slider.GetThumbRect(50);
  const ZqRect fill = slider.GetFillRect();

  if (!Dump(page, folder + "/page.png") || !Dump(popup, folder + "/popup.png") ||
      !Dump(slider, folder + "/slider.png")) {
    return 1;
  }
  const ZqRect frame = popup.GetFrameRect();
  // The page and popup colours are written out by hand and must match the SetFillColor calls
  // above. Positions come from the widgets; the arrow's tip lies its own size above the frame.
  // Nothing is printed unless all three files were written.
  std::printf(
      "{\"page\": {\"x\": 20, \"y\": 15, \"fill\": [200, 100, 40]},\n"
      " \"popup\": {\"tip\": [%d, %d], \"frameTop\": %d, \"fill\": [30, 120, 200]},\n"
      " \"slider\": {\"fillLeft\": %d, \"thumbLeft\": %d, \"thumbMiddle\": %d, \"y\": %d, \"fill\": [70, 58, 51]}}\n",
      popup.GetArrowPosition(), frame.top - popup.GetArrowSize(), frame.top, fill.left, thumb.left,
      (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
  ZqGraphicsShutdown();
  return 0;
}
