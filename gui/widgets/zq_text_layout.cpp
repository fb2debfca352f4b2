#include "gui/widgets/zq_text_layout.h"

#include <algorithm>
#include <cmath>

#include "foundation/qv_utf8.h"
#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

int32_t Measure(ZqDrawContext& context, std::string_view text, size_t start, size_t end) {
  return context.MeasureText(text.data() + start, static_cast<int32_t>(end - start));
}

// Whether a part of the text fits the width. Measuring every candidate line
// lays each out again, which for a long text costs far more than the one
// layout of the whole: where the context gives the positions of the whole,
// their difference decides, and only a part that lands near the width is
// measured alone (kerning and rounding can differ there by a pixel or so).
class FitTest {
 public:
  FitTest(ZqDrawContext& context, std::string_view text, int32_t width, float lineHeight)
      : context_(context), text_(text), width_(width), margin_(2.0 + 0.1 * lineHeight) {
    context.MeasureTextPositions(text.data(), static_cast<int32_t>(text.size()), &positions_);
    if (positions_.size() != text.size() + 1) positions_.clear();
  }

  bool Fits(size_t start, size_t end) const {
    if (!positions_.empty()) {
      const double estimate = positions_[end] - positions_[start];
      if (estimate <= width_ - margin_) return true;
      if (estimate > width_ + margin_) return false;
    }
    return Measure(context_, text_, start, end) <= width_;
  }

 private:
  ZqDrawContext& context_;
  std::string_view text_;
  int32_t width_;
  double margin_;
  std::vector<double> positions_;
};

// The greedy wrap. The text is scanned as if one space followed it, so the
// last word meets a break point like every other.
void Wrap(const FitTest& test, std::string_view text, std::vector<ZqTextLine>* lines) {
  const size_t end = text.size();
  size_t lineStart = 0;
  bool haveGood = false;
  size_t good = 0;
  size_t p = 0;
  while (p <= end) {
    const char c = p < end ? text[p] : ' ';
    if (c != ' ' && c != '\n') {
      const int32_t n = QvUtf8SequenceLength(text.data() + p);
      p += n > 0 ? static_cast<size_t>(n) : 1;
      continue;
    }
    const bool fits = test.Fits(lineStart, p);
    if (fits && c != '\n') {
      haveGood = true;
      good = p;
      ++p;
      continue;
    }
    if (haveGood && !fits) {
      // Back to the last break that fitted; the words after it are scanned
      // again as the next line's start, so that an over-wide last word
      // before a line feed gets a line of its own, which the line feed
      // then ends.
      lines->push_back({lineStart, good - lineStart, 0});
      lineStart = good + 1;
    } else {
      lines->push_back({lineStart, p - lineStart, 0});
      lineStart = p + 1;
    }
    p = lineStart;
    haveGood = false;
  }
  // The appended space ended the last line unless it fitted.
  if (haveGood && lineStart < end) lines->push_back({lineStart, good - lineStart, 0});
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
  const bool lineEnds = text.find_first_of("\r\n") != std::string_view::npos;
  if (multiLine && !lineEnds) {
    // A text that fits stays one line; the wrap would find the same.
    const int32_t whole = Measure(context, text, 0, text.size());
    if (whole <= width) multiLine = false;
  }
  if (!multiLine) {
    layout->lines.push_back({0, text.size(), Measure(context, text, 0, text.size())});
    layout->size = ZqPoint(layout->lines[0].width, static_cast<int32_t>(height + 0.5f));
    return;
  }
  layout->singleLine = false;
  Wrap(FitTest(context, text, width, height), text, &layout->lines);
  int32_t widest = 0;
  for (ZqTextLine& line : layout->lines) {
    line.width = Measure(context, text, line.start, line.start + line.length);
    widest = std::max(widest, line.width);
  }
  const auto n = static_cast<float>(layout->lines.size());
  layout->size = ZqPoint(widest, static_cast<int32_t>(layout->lineSpacing * (n - 1) + height + 0.5f));
}
