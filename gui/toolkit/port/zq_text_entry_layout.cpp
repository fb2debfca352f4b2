// The line editor's layout: what it shows, where each character stands,
// the wrapped lines, the scrolling that keeps the caret in view, and the
// character under a point.
#include <algorithm>
#include <cmath>

#include "gui/toolkit/port/zq_text_entry.h"

namespace {

// UTF-8 continuation bytes look like 10xxxxxx: of the bytes C3 A9 only A9 is one, so the pair
// counts as one character.
bool IsContinuation(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

}  // namespace

// Rebuilds charStarts_, display_ and positions_ from the text; WrapLines and X read them, so it
// has to run first. For the bytes 61 C3 A9, charStarts_ becomes {0, 1, 3}, the last entry being
// the text's end.
void ZqTextEntry::Measure() {
  const std::string& text = editor_.Text();
  charStarts_.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(text.size()); ++i) {
    if (!IsContinuation(text[static_cast<size_t>(i)])) charStarts_.push_back(i);
  }
  charStarts_.push_back(static_cast<int32_t>(text.size()));
  if (look_.secure) {
    display_.clear();
    // One mask per character, leaving out the end entry. ToDisplay and ToModel count on a mask of
    // three bytes.
    for (size_t k = 0; k + 1 < charStarts_.size(); ++k) display_ += kMask;
  } else {
    display_ = text;
  }
  const auto length = static_cast<int32_t>(display_.size());
  positions_.clear();
  if (measure_ && length > 0 &&
      measure_->MeasureTextPositions(display_.data(), length, &positions_) &&
      positions_.size() == static_cast<size_t>(length) + 1) {
    return;
  }
  // Each character's prefix measured on its own.
  positions_.assign(static_cast<size_t>(length) + 1, 0.0);
  // A byte inside a character keeps the position of the character's start, so positions_ has one
  // entry per byte and one for the end. Without measure_ every position is 0.
  double x = 0;
  for (int32_t i = 1; i <= length; ++i) {
    if (i == length || !IsContinuation(display_[static_cast<size_t>(i)])) {
      x = measure_ ? measure_->MeasureText(display_.data(), i) : 0;
    }
    positions_[static_cast<size_t>(i)] = x;
  }
}

// Fills lines_ with start and end offsets into display_, at least one line, the breaking blank or
// newline belonging to neither neighbour. With 10 units a character and a width of 60, "one two
// three" gives {0, 3}, {4, 7} and {8, 13}.
void ZqTextEntry::WrapLines() {
  lines_.clear();
  const auto length = static_cast<int32_t>(display_.size());
  if (!editor_.IsMultiLine()) {
    lines_.push_back({0, length});
    return;
  }
  const double width = InnerWidth();
  int32_t start = 0;
  while (true) {
    int32_t lastBreak = -1;
    int32_t i = start;
    for (; i < length && display_[static_cast<size_t>(i)] != '\n'; ++i) {
      if (display_[static_cast<size_t>(i)] != ' ') continue;
      if (X(i) - X(start) <= width) {
        lastBreak = i;
      } else {
        break;
      }
    }
    const bool overflows = X(i) - X(start) > width;
    if (overflows && lastBreak >= 0) {
      // The last blank that fits ends the line and is not shown.
      lines_.push_back({start, lastBreak});
      start = lastBreak + 1;
      continue;
    }
    if (i < length && display_[static_cast<size_t>(i)] == ' ') {
      // One word wider than the field: it ends its line at the blank.
      lines_.push_back({start, i});
      start = i + 1;
      continue;
    }
    lines_.push_back({start, i});
    // Text ending in a newline gets an empty last line: "ab\n" gives {0, 2} and {3, 3}.
    if (i >= length) break;
    start = i + 1;
  }
}

double ZqTextEntry::X(int32_t d) const {
  if (positions_.empty()) return 0;
  return positions_[static_cast<size_t>(std::clamp<int32_t>(d, 0, static_cast<int32_t>(positions_.size()) - 1))];
}

int32_t ZqTextEntry::ToDisplay(int32_t offset) const {
  if (!look_.secure) return offset;
  // An offset inside a character counts as the next one. With charStarts_ {0, 1, 3}, offset 1
  // becomes 3 and offset 3 becomes 6; ToModel divides back.
  const auto it = std::lower_bound(charStarts_.begin(), charStarts_.end(), offset);
  return static_cast<int32_t>(it - charStarts_.begin()) * 3;
}

int32_t ZqTextEntry::ToModel(int32_t d) const {
  if (!look_.secure) return d;
  const size_t k = std::min(static_cast<size_t>(d / 3), charStarts_.size() - 1);
  return charStarts_[k];
}

int32_t ZqTextEntry::LineOf(int32_t d) const {
  int32_t line = 0;
  for (int32_t i = 1; i < static_cast<int32_t>(lines_.size()); ++i) {
    if (lines_[static_cast<size_t>(i)].start <= d) line = i;
  }
  return line;
}

int32_t ZqTextEntry::LineLeft(int32_t i) const {
  const Line& line = lines_[static_cast<size_t>(i)];
  const auto width = static_cast<int32_t>(std::lround(X(line.end) - X(line.start)));
  const int32_t left = rect_.left + kLeftMargin;
  // A line that is too wide ignores the alignment and starts at the left margin; only a
  // single-line field shifts it by scrollX_.
  if (width > InnerWidth()) return left - (editor_.IsMultiLine() ? 0 : scrollX_);
  if (hAlign_ == 2) return rect_.right - kRightMargin - width;
  if (hAlign_ == 1) return left + (InnerWidth() - width) / 2;
  return left;
}

int32_t ZqTextEntry::Baseline(int32_t i) const { return rect_.top + ascent_ + i * lineSpacing_ - scrollY_; }

int32_t ZqTextEntry::CaretX() const {
  const int32_t d = ToDisplay(editor_.Caret());
  const int32_t i = LineOf(d);
  return LineLeft(i) + static_cast<int32_t>(std::lround(X(d) - X(lines_[static_cast<size_t>(i)].start)));
}

void ZqTextEntry::ScrollToCaret() {
  const int32_t d = ToDisplay(editor_.Caret());
  if (!editor_.IsMultiLine()) {
    const double total = X(static_cast<int32_t>(display_.size()));
    const int32_t inner = InnerWidth();
    if (total <= inner) {
      scrollX_ = 0;
      return;
    }
    const auto x = static_cast<int32_t>(std::lround(X(d)));
    // With an inner width of 100, a total of 180 and the caret at 150, scrollX_ goes from 0 to 50.
    // The clamp then limits it to 80, so no gap stays at the right after text is deleted.
    if (x - scrollX_ > inner) scrollX_ = x - inner;
    if (x - scrollX_ < 0) scrollX_ = x;
    scrollX_ = std::clamp(scrollX_, 0, static_cast<int32_t>(std::lround(total)) - inner);
    return;
  }
  const int32_t top = LineOf(d) * lineSpacing_;
  if (top < scrollY_) scrollY_ = top;
  if (top + lineSpacing_ > scrollY_ + rect_.Height()) scrollY_ = top + lineSpacing_ - rect_.Height();
  scrollY_ = std::max(scrollY_, 0);
}

int32_t ZqTextEntry::HitTest(ZqPoint point) const {
  int32_t i = 0;
  if (editor_.IsMultiLine()) {
    i = (point.y - rect_.top + scrollY_) / lineSpacing_;
    if (point.y - rect_.top + scrollY_ < 0) i = 0;
    i = std::clamp(i, 0, static_cast<int32_t>(lines_.size()) - 1);
  }
  const Line& line = lines_[static_cast<size_t>(i)];
  const int32_t left = LineLeft(i);
  int32_t best = line.start;
  double bestDistance = 1e300;
  for (int32_t d = line.start; d <= line.end; ++d) {
    // Only character starts and the line's end are candidates, so the caret cannot land inside a
    // character. On a tie the earlier one stays, as the comparison is strict.
    if (d < line.end && IsContinuation(display_[static_cast<size_t>(d)])) continue;
    const double distance = std::fabs(left + X(d) - X(line.start) - point.x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = d;
    }
  }
  return ToModel(best);
}

