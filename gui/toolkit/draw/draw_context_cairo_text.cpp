// Text through pango on the resolved faces: grayscale antialiasing and
// unhinted, unrounded glyph positions, so that widths follow the faces'
// advances exactly whatever the machine's font settings say.
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/zq_draw_context_cairo.h"

namespace {

constexpr int32_t kMaxTextSize = 16384;

// Pixels in pango's units, held within its int.
int PangoUnits(int32_t pixels) {
  const int64_t units = int64_t{pixels} * PANGO_SCALE;
  return units > INT32_MAX ? INT32_MAX : static_cast<int>(units);
}

}  // namespace

bool ZqDrawContextCairo::EnsureTextObjects() {
  if (layout_) return true;
  PangoFontMap* map = ZqGraphicsFontMap();
  if (!map) return false;
  pango_ = pango_font_map_create_context(map);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  pango_cairo_context_set_font_options(pango_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(pango_, FALSE);
  layout_ = pango_layout_new(pango_);
  layoutPlain_ = false;
  contextSynced_ = false;
  describedResolution_ = -1;
  describedSize_ = -1;
  return true;
}

void ZqDrawContextCairo::ReleaseTextObjects() {
  if (layout_) g_object_unref(layout_);
  if (pango_) g_object_unref(pango_);
  if (description_) pango_font_description_free(description_);
  layout_ = nullptr;
  pango_ = nullptr;
  description_ = nullptr;
}

void ZqDrawContextCairo::SetFont(const ZqFont& font, int32_t size) { font_.Select(font, size); }

bool ZqDrawContextCairo::LayOut(const char* text, int32_t length) {
  cairo_t* cr = Cr();
  if (!cr || !text || !font_.HasFace() || font_.Size() <= 0 || !EnsureTextObjects()) return false;
  size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  // The text ends at a NUL or at the first byte that is not UTF-8.
  const gchar* end = nullptr;
  if (!g_utf8_validate(text, static_cast<gssize>(n), &end)) n = static_cast<size_t>(end - text);
  if (n == 0) return false;

  const auto resolution = static_cast<int32_t>(font_.Resolutions());
  bool fontChanged = false;
  if (resolution != describedResolution_ || font_.Size() != describedSize_) {
    if (description_) pango_font_description_free(description_);
    const ZqFontFace& face = font_.Face();
    description_ = pango_font_description_new();
    pango_font_description_set_family(description_, face.family.c_str());
    pango_font_description_set_weight(description_, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description_, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Skins give the size; none larger than a surface is drawn larger.
    const int32_t size = std::min(font_.Size(), kMaxTextSize);
    pango_font_description_set_absolute_size(description_, static_cast<double>(size) * PANGO_SCALE);
    pango_layout_set_font_description(layout_, description_);
    describedResolution_ = resolution;
    describedSize_ = font_.Size();
    fontChanged = true;
  }
  // A changed transform reaches the layout through the context; handing the
  // same one again would still make pango lay every text out anew.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const double linear[4] = {m.xx, m.yx, m.xy, m.yy};
  if (!contextSynced_ || std::memcmp(linear, syncedMatrix_, sizeof linear) != 0) {
    pango_cairo_update_context(cr, pango_);
    std::memcpy(syncedMatrix_, linear, sizeof linear);
    contextSynced_ = true;
  }
  // Widgets measure a text and then draw it: the same text in the same font
  // is laid out once.
  if (!fontChanged && layoutPlain_ && laidOut_.size() == n && std::memcmp(laidOut_.data(), text, n) == 0) {
    return true;
  }
  pango_layout_set_width(layout_, -1);
  pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_NONE);
  pango_layout_set_text(layout_, text, static_cast<int>(n));
  laidOut_.assign(text, n);
  layoutPlain_ = true;
  return true;
}

void ZqDrawContextCairo::DrawText(ZqPoint baseline, const char* text, int32_t length, const ZqColor& color) {
  DrawTextEx(baseline, text, length, color, 0, 0, false);
}

void ZqDrawContextCairo::DrawTextEx(ZqPoint baseline, const char* text, int32_t length, const ZqColor& color,
                                    int32_t widthLimit, int32_t trimMode, bool ellipsis) {
  if (!LayOut(text, length)) return;
  cairo_t* cr = Cr();
  const double x = baseline.x + offsetX_;
  const double y = baseline.y + offsetY_;
  SetColor(color);
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  if (widthLimit > 0 && trimMode != 0 && logical.width > PangoUnits(widthLimit)) {
    layoutPlain_ = false;
    if (ellipsis) {
      pango_layout_set_width(layout_, PangoUnits(widthLimit));
      pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_END);
    } else if (!CutToWidth(widthLimit)) {
      return;  // not even the first character fits
    }
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, 0);
    if (!line) return;
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout_line(cr, line);
  } else {
    cairo_move_to(cr, x, y - static_cast<double>(pango_layout_get_baseline(layout_)) / PANGO_SCALE);
    pango_cairo_show_layout(cr, layout_);
  }
  cairo_new_path(cr);
  Record();
}

bool ZqDrawContextCairo::CutToWidth(int32_t widthLimit) {
  // The longest prefix of whole characters whose end lies within the limit;
  // only called when the whole text does not fit, so the text's own end is
  // never the cut.
  const char* text = pango_layout_get_text(layout_);
  int count = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout_, &count);
  const gchar* cut = text;
  const gchar* at = text;
  for (int i = 1; i + 1 < count && *at; ++i) {
    at = g_utf8_next_char(at);
    if (!attrs[i].is_cursor_position) continue;
    PangoRectangle pos;
    pango_layout_index_to_pos(layout_, static_cast<int>(at - text), &pos);
    if (pos.x > PangoUnits(widthLimit)) break;
    cut = at;
  }
  if (cut == text) return false;
  // Copied first: the layout owns the text it is given.
  const std::string prefix(text, static_cast<size_t>(cut - text));
  pango_layout_set_text(layout_, prefix.c_str(), static_cast<int>(prefix.size()));
  return true;
}

float ZqDrawContextCairo::GetFontAscent() { return Cr() ? font_.Ascent() : 0; }
float ZqDrawContextCairo::GetFontDescent() { return Cr() ? font_.Descent() : 0; }
float ZqDrawContextCairo::GetLineSpacing() { return Cr() ? font_.LineSpacing() : 0; }

bool ZqDrawContextCairo::MeasureTextPositions(const char* text, int32_t length, std::vector<double>* positions) {
  positions->clear();
  if (!LayOut(text, length)) return false;
  // LayOut ends the text at a NUL or a byte that is not UTF-8: only a text
  // taken whole has a position for every offset asked for.
  const auto n = static_cast<size_t>(length < 0 ? std::strlen(text) : static_cast<size_t>(length));
  if (laidOut_.size() != n) return false;
  std::vector<double> at(n + 1, -1.0);
  for (GSList* l = pango_layout_get_lines_readonly(layout_); l; l = l->next) {
    const auto* line = static_cast<const PangoLayoutLine*>(l->data);
    int64_t x = 0;  // pango units, summed exactly
    for (GSList* r = line->runs; r; r = r->next) {
      const auto* run = static_cast<const PangoGlyphItem*>(r->data);
      // Right-to-left runs lay their glyphs out in visual order.
      if (run->item->analysis.level & 1) return false;
      const PangoGlyphString* glyphs = run->glyphs;
      for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const auto index = static_cast<size_t>(run->item->offset + glyphs->log_clusters[i]);
        if (index <= n && at[index] < 0) at[index] = static_cast<double>(x) / PANGO_SCALE;
        x += glyphs->glyphs[i].geometry.width;
      }
    }
    // The line's end, and its line break, stand where its last glyph ends.
    const double end = static_cast<double>(x) / PANGO_SCALE;
    const GSList* next = l->next;
    const size_t stop = next ? static_cast<size_t>(static_cast<const PangoLayoutLine*>(next->data)->start_index) : n + 1;
    for (auto k = static_cast<size_t>(line->start_index + line->length); k < stop && k <= n; ++k) at[k] = end;
  }
  // Bytes inside a character or cluster take its start.
  double last = 0;
  for (double& value : at) {
    if (value < 0) value = last;
    last = value;
  }
  positions->swap(at);
  return true;
}

int32_t ZqDrawContextCairo::MeasureText(const char* text, int32_t length) {
  if (!LayOut(text, length)) return 0;
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return static_cast<int32_t>(static_cast<double>(logical.width) / PANGO_SCALE + 0.5);
}
