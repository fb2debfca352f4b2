/*
 * Times text items drawn into a memory context, once as a long wrapped paragraph and once as a
 * short label. Contexts, strings and items are made before the loop, so only Draw is measured.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/gui_draw/bench_runtime.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/widgets/zq_text_item.h"

namespace {

std::string Paragraph() {
  std::ifstream file(IW_PARAGRAPH_FILE);
  // The extra parentheses keep this from being parsed as a function declaration. A file that can't
  // be opened gives an empty string.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The 200-word paragraph wrapped at 300 px in 12 px Liberation Mono: one
// measurement per word, then 29 lines drawn.
void WrapAndDrawParagraph(benchmark::State& state) {
  ZqBenchStartGraphics();
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create({320, 480});
  const std::string paragraph = Paragraph();
  ZqTextItem item(nullptr, paragraph.c_str(), ZqFont("Liberation Mono"), 12, ZqColor(230, 228, 220),
                  kZqTextMultiLine);
  // 310 - 10 gives the 300 px wrap width.
  const ZqRect rect(10, 10, 310, 470);
  for (auto _ : state) item.Draw(*context, rect, true);
  // Counted after the loop and so untimed; the label shows when a different font or paragraph
  // changes the wrapping, and with it the work measured.
  state.SetLabel(std::to_string(item.CountLines(*context, rect)) + " lines");
}
BENCHMARK(WrapAndDrawParagraph)->Unit(benchmark::kMicrosecond);

// A knob's caption: one line, centred, trimmed if need be.
void DrawLabel(benchmark::State& state) {
  ZqBenchStartGraphics();
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create({120, 24});
  ZqTextItem item(nullptr, "Gain 12.5 dB", ZqFont("Liberation Sans"), 12, ZqColor(230, 228, 220),
                  kZqTextCenter | kZqTextMiddle);
  const ZqRect rect(0, 0, 120, 24);
  for (auto _ : state) item.Draw(*context, rect, true);
}
BENCHMARK(DrawLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
