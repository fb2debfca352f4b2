#include "gui/widgets/zq_text_layout.h"

#include <algorithm>

#include "foundation/qv_utf8.h"
#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

int32_t Measure(ZqDrawContext& context, std::string_view text, size_t start, size_t end) {
  return context.MeasureText(text.data() + start, static_cast<int32_t>(end - start));
}

// The greedy wrap. The text is scanned as if one space followed it, so the
// last word meets a break point like every other.
void Wrap(ZqDrawContext& context, std::string_view text, int32_t width, std::vector<ZqTextLine>* lines) {
  const size_t end = text.size();
  size_t lineStart = 0;
  bool haveGood = false;
  size_t good = 0;
  int32_t goodWidth = 0;
  size_t p = 0;
  while (p <= end) {
    const char c = p < end ? text[p] : ' ';
    if (c != ' ' && c != '\n') {
      const int32_t n = QvUtf8SequenceLength(text.data() + p);
      p += n > 0 ? static_cast<size_t>(n) : 1;
      continue;
    }
    const int32_t w = Measure(context, text, lineStart, p);
    const bool fits = w <= width;
    if (fits && c != '\n') {
      haveGood = true;
      good = p;
      goodWidth = w;
      ++p;
      continue;
    }
    if (haveGood && !fits) {
      // Back to the last break that fitted; the words after it are scanned
      // again as the next line's start, so that an over-wide last word
      // before a line feed gets a line of its own, which the line feed
      // then ends.
      lines->push_back({lineStart, good - lineStart, goodWidth});
      lineStart = good + 1;
      p = lineStart;
    } else {
      lines->push_back({lineStart, p - lineStart, w});
      lineStart = p + 1;
      p = lineStart;
    }
    haveGood = false;
  }
  // The appended space ended the last line unless it fitted.
  if (haveGood && lineStart < end) lines->push_back({lineStart, good - lineStart, goodWidth});
}

}  // namespace

void ZqLayOutText(ZqDrawContext& context, std::string_view text, bool multiLine, int32_t width,
                  ZqTextLayout* layout) {
  layout->lines.clear();
  layout->singleLine = true;
  layout->size = ZqPoint();
  if (text.empty()) return;
  layout->ascent = context.GetFontAscent();
  layout->descent = context.GetFontDescent();
  layout->lineSpacing = context.GetLineSpacing();
  const float height = layout->ascent + layout->descent;
  const int32_t whole = Measure(context, text, 0, text.size());
  if (!multiLine || (whole <= width && text.find_first_of("\r\n") == std::string_view::npos)) {
    layout->lines.push_back({0, text.size(), whole});
    layout->size = ZqPoint(whole, static_cast<int32_t>(height + 0.5f));
    return;
  }
  layout->singleLine = false;
  Wrap(context, text, width, &layout->lines);
  int32_t widest = 0;
  for (const ZqTextLine& line : layout->lines) widest = std::max(widest, line.width);
  const auto n = static_cast<float>(layout->lines.size());
  layout->size = ZqPoint(widest, static_cast<int32_t>(layout->lineSpacing * (n - 1) + height + 0.5f));
}
