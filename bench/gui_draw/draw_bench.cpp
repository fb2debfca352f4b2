/*
 * Times a memory draw context's fills, images and text one call at a time, then a whole panel of
 * knobs that mixes them. Two benchmarks do comparable work directly on pango and cairo, as a
 * baseline for the context's own cost. The graphics runtime has to be running before contexts,
 * images or the font map are used, so every benchmark starts it first, either through Context or
 * directly.
 */
#include <benchmark/benchmark.h>

#include <pango/pangocairo.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/gui_draw/bench_runtime.h"
#include "bench/gui_draw/knob_strip.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

namespace {

// Lets unique_ptr give an image back through Release instead of delete.
struct ImageReleaser {
  void operator()(ZqImage* image) const {
    if (image) image->Release();
  }
};
using ImageHandle = std::unique_ptr<ZqImage, ImageReleaser>;

ImageHandle KnobImage() {
  const std::vector<uint8_t> png = ZqBenchKnobStrip();
  return ImageHandle(ZqImage::CreateFromMemory(png.data(), png.size(), 64, 1));
}

// Starting the runtime here is cheap to repeat, as only the first call does the work. A failed
// start ends the process, so callers need no check for it.
std::unique_ptr<ZqMemoryDrawContextCairo> Context(int32_t w, int32_t h) {
  ZqBenchStartGraphics();
  return ZqMemoryDrawContextCairo::Create({w, h});
}

void FillRect100(benchmark::State& state) {
  auto dc = Context(200, 200);
  const ZqColor color(30, 60, 90);
  for (auto _ : state) dc->FillRect({50, 50, 150, 150}, color);
}
BENCHMARK(FillRect100);

void DrawImageAt64(benchmark::State& state) {
  auto dc = Context(200, 200);
  ImageHandle knob = KnobImage();
  int32_t frame = 0;
  for (auto _ : state) {
    dc->DrawImageAt(knob.get(), {60, 60}, frame, 1);
    // The mask wraps 63 back to 0, which works because 64 is a power of two.
    frame = (frame + 1) & 63;
  }
}
BENCHMARK(DrawImageAt64);

// Two labels in turn, so that every call lays its text out: what a changing
// value display costs.
const char* const kLabels[] = {"Gain 12.5", "Gain 12.6"};

void DrawTextGain(benchmark::State& state) {
  auto dc = Context(200, 60);
  dc->SetFont(ZqFont("Arial"), 12);
  const ZqColor color(230, 230, 230);
  size_t i = 0;
  // The 9 is the length of both labels; a label of another length needs this count changed, here
  // and in the measuring benchmarks below.
  for (auto _ : state) dc->DrawTextEx({10, 30}, kLabels[i++ & 1], 9, color, 0, 0, false);
}
BENCHMARK(DrawTextGain);

void MeasureTextGain(benchmark::State& state) {
  auto dc = Context(20, 20);
  dc->SetFont(ZqFont("Arial"), 12);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(dc->MeasureText(kLabels[i++ & 1], 9));
}
BENCHMARK(MeasureTextGain);

// Measuring the text just drawn (or measured) again, as text items do.
void MeasureTextAgain(benchmark::State& state) {
  auto dc = Context(20, 20);
  dc->SetFont(ZqFont("Arial"), 12);
  for (auto _ : state) benchmark::DoNotOptimize(dc->MeasureText(kLabels[0], 9));
}
BENCHMARK(MeasureTextAgain);

// One pango layout per measurement, the floor MeasureText stands on.
void MeasureTextRawPango(benchmark::State& state) {
  ZqBenchStartGraphics();
  PangoContext* ctx = pango_font_map_create_context(ZqGraphicsFontMap());
  PangoLayout* layout = pango_layout_new(ctx);
  PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
  // An absolute size is in device units rather than points, so this asks for 12 pixels, given in
  // pango's fixed-point units.
  pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  size_t i = 0;
  for (auto _ : state) {
    pango_layout_set_text(layout, kLabels[i++ & 1], 9);
    PangoRectangle r;
    // Pango lays text out lazily: setting it only drops the old layout, and asking for the extents
    // does the work. The ink rectangle is not requested, just the logical one.
    pango_layout_get_extents(layout, nullptr, &r);
    benchmark::DoNotOptimize(r);
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(ctx);
}
BENCHMARK(MeasureTextRawPango);

// A panel's worth: 48 knobs in 8 columns of 6, each a frame of the strip, a
// label centred below it and a rounded outline, over a background fill.
constexpr int kColumns = 8;
constexpr int kRows = 6;
// 8 columns of 125 and 6 rows of 100 fill the 1000 x 600 surface exactly; both panel benchmarks
// spell that size out, so it has to change together with these.
constexpr int kCellW = 125;
constexpr int kCellH = 100;

void KnobPanel(benchmark::State& state) {
  auto dc = Context(1000, 600);
  ImageHandle knob = KnobImage();
  dc->SetFont(ZqFont("Arial"), 12);
  const ZqColor background(40, 40, 44), label(220, 220, 220), outline(90, 90, 96);
  std::vector<std::string> labels;
  // 48 cells share 13 texts, "Gain 0.5" to "Gain 12.5". Neighbouring cells differ, so consecutive
  // calls never see the same label.
  for (int i = 0; i < kColumns * kRows; ++i) labels.push_back("Gain " + std::to_string(i % 13) + ".5");
  int turn = 0;
  for (auto _ : state) {
    dc->FillRect({0, 0, 1000, 600}, background);
    for (int i = 0; i < kColumns * kRows; ++i) {
      // Cell 13, for example, is column 5 of row 1, at x = 625 and y = 100.
      const int x = (i % kColumns) * kCellW;
      const int y = (i / kColumns) * kCellH;
      // Adding turn moves every knob on by one frame per iteration. The offset of 30 centres 64
      // pixels in a cell of 125, rounded down.
      dc->DrawImageAt(knob.get(), {x + 30, y + 6}, (i + turn) & 63, 1);
      const std::string& text = labels[static_cast<size_t>(i)];
      const int32_t width = dc->MeasureText(text.c_str(), static_cast<int32_t>(text.size()));
      dc->DrawText({x + (kCellW - width) / 2, y + 86}, text.c_str(), static_cast<int32_t>(text.size()), label);
      dc->DrawRoundRect({x + 4, y + 2, x + kCellW - 4, y + kCellH - 2}, outline, 1, 6, 15);
    }
    ++turn;
  }
}
BENCHMARK(KnobPanel)->Unit(benchmark::kMillisecond);

// The same panel straight on cairo and pango, for what the context adds.
void KnobPanelRawCairo(benchmark::State& state) {
  ZqBenchStartGraphics();
  ImageHandle knob = KnobImage();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1000, 600);
  cairo_t* cr = cairo_create(surface);
  PangoContext* context = pango_font_map_create_context(ZqGraphicsFontMap());
  // Takes over the cairo context's resolution, transformation and font options. Done before the
  // layout exists, so the layout needs no notice of the change.
  pango_cairo_update_context(cr, context);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 9");
  // Overrides the 9 points in the description string, to match the size of 12 used by KnobPanel.
  pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  std::vector<std::string> labels;
  for (int i = 0; i < kColumns * kRows; ++i) labels.push_back("Gain " + std::to_string(i % 13) + ".5");
  int turn = 0;
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 40 / 255.0, 40 / 255.0, 44 / 255.0);
    cairo_paint(cr);
    for (int i = 0; i < kColumns * kRows; ++i) {
      const int x = (i % kColumns) * kCellW;
      const int y = (i / kColumns) * kCellH;
      const int frame = (i + turn) & 63;
      // Shifts the whole strip up so that the wanted frame lands in the cell, and the rectangle
      // below cuts out that frame alone. For frame 3 the strip starts 192 pixels higher, and its
      // rows 192 to 255 show.
      cairo_set_source_surface(cr, knob->Surface(), x + 30, y + 6 - frame * 64);
      cairo_rectangle(cr, x + 30, y + 6, 64, 64);
      cairo_fill(cr);
      pango_layout_set_text(layout, labels[static_cast<size_t>(i)].c_str(), -1);
      int w = 0, h = 0;
      pango_layout_get_pixel_size(layout, &w, &h);
      // Pango draws from the layout's top left corner, so the baseline's distance is subtracted to
      // put the baseline itself at y + 86.
      cairo_move_to(cr, x + (kCellW - w) / 2, y + 86 - pango_layout_get_baseline(layout) / PANGO_SCALE);
      cairo_set_source_rgb(cr, 220 / 255.0, 220 / 255.0, 220 / 255.0);
      pango_cairo_show_layout(cr, layout);
      // The label has left a current point behind; without a new sub-path the first arc would be
      // joined to it by a line.
      cairo_new_sub_path(cr);
      // A one-pixel stroke is centred on its path, so half-pixel coordinates make the straight
      // sides cover whole pixels. In the first cell the left side runs at 4.5 and fills column 4
      // only.
      const double r = 5.5, l = x + 4.5, t = y + 2.5, rr = x + kCellW - 4.5, b = y + kCellH - 2.5;
      // Angles grow clockwise because y points down: the four arcs run from the top left corner
      // round to the bottom left. Cairo links them with straight lines, and closing the path adds
      // the left side.
      cairo_arc(cr, l + r, t + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
      cairo_arc(cr, rr - r, t + r, r, 1.5 * std::numbers::pi, 2 * std::numbers::pi);
      cairo_arc(cr, rr - r, b - r, r, 0, 0.5 * std::numbers::pi);
      cairo_arc(cr, l + r, b - r, r, 0.5 * std::numbers::pi, std::numbers::pi);
      cairo_close_path(cr);
      cairo_set_line_width(cr, 1);
      cairo_set_source_rgb(cr, 90 / 255.0, 90 / 255.0, 96 / 255.0);
      cairo_stroke(cr);
    }
    ++turn;
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(KnobPanelRawCairo)->Unit(benchmark::kMillisecond);

}  // namespace
