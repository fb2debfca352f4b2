// Groups: draws gathered into one picture and composited at an opacity.
#include "gui/toolkit/draw/draw_geometry.h"
#include "gui/toolkit/draw/zq_draw_context_cairo.h"

void ZqDrawContextCairo::BeginGroup() {
  cairo_t* cr = Cr();
  if (!cr) return;
  cairo_push_group(cr);
  ++groups_;
}

void ZqDrawContextCairo::EndGroup(float opacity) {
  cairo_t* cr = Cr();
  if (!cr || groups_ == 0) return;
  --groups_;
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, ZqClampOpacity(opacity));
  // The group's source goes with it.
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
}
