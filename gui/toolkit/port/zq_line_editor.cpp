/*
 * Holds a field's text as clean UTF-8 and edits it through two byte offsets, caret and anchor,
 * whose span is the selection. Text enters through Reset and Insert, which both pass it through
 * ZqCleanEditText; the boundary walks rely on that, since they only tell continuation bytes from
 * the rest. Offsets from callers go through Clamp, which reads the current text, so an edit
 * changes the text first and places the caret afterwards. Deleting one character is done by
 * selecting it and deleting the selection.
 */
#include "gui/toolkit/port/zq_line_editor.h"

#include <algorithm>

namespace {

bool IsContinuation(uint8_t c) { return (c & 0xC0) == 0x80; }

// The length of the valid sequence at text[i], 0 when it is none.
size_t ValidLength(std::string_view text, size_t i) {
  // The lead byte gives the length and its payload bits, and each following byte adds six more. C3
  // A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, length 2. Leads C0 and C1 could only begin
  // overlong forms, so they are refused at once.
  const auto c = static_cast<uint8_t>(text[i]);
  if (c < 0x80) return 1;
  size_t n = 0;
  uint32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<uint8_t>(text[i + k]);
    if (!IsContinuation(b)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Longer overlong forms show only in the decoded value: E0 80 80 has the right shape but decodes
  // to 0, below the 0x800 where three bytes start.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return n;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

std::string ZqCleanEditText(std::string_view bytes, bool keepNewlines) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = ValidLength(bytes, i);
    if (n == 0) {
      // Only one byte is dropped before trying again, so valid text right after a broken sequence
      // survives: 61 E2 62 becomes "ab".
      ++i;
      continue;
    }
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      // Steps onto the LF of a CR LF pair, so that the pair yields one newline and the advance
      // below passes both bytes.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      if (keepNewlines) out.push_back('\n');
    } else if (n > 1 || (static_cast<uint8_t>(c) >= 0x20 && c != 0x7F)) {
      out.append(bytes.substr(i, n));
    }
    i += n;
  }
  return out;
}

int32_t ZqUtf8Count(std::string_view text) {
  int32_t count = 0;
  // Counts the bytes that begin a character, which is right only for valid UTF-8: "é" is two bytes
  // and counts as 1.
  for (char c : text) count += IsContinuation(static_cast<uint8_t>(c)) ? 0 : 1;
  return count;
}

void ZqLineEditor::Reset(std::string text, int32_t maxLength, bool multiLine) {
  multiLine_ = multiLine;
  // A negative maximum becomes 0, which Insert takes as no limit.
  maxLength_ = std::max(maxLength, 0);
  text_ = ZqCleanEditText(text, multiLine);
  SelectAll();
}

std::string ZqLineEditor::SelectedText() const {
  return text_.substr(static_cast<size_t>(SelectionStart()), static_cast<size_t>(SelectionEnd() - SelectionStart()));
}

// Forces offset into 0..size, then back to the start of the character it falls in. In "aé" (61 C3
// A9) offset 2 becomes 1, while 3, the end, stays.
int32_t ZqLineEditor::Clamp(int32_t offset) const {
  offset = std::clamp(offset, 0, static_cast<int32_t>(text_.size()));
  while (offset > 0 && offset < static_cast<int32_t>(text_.size()) &&
         IsContinuation(static_cast<uint8_t>(text_[static_cast<size_t>(offset)]))) {
    --offset;
  }
  return offset;
}

void ZqLineEditor::SetCaret(int32_t offset, bool extend) {
  caret_ = Clamp(offset);
  if (!extend) anchor_ = caret_;
}

void ZqLineEditor::Select(int32_t anchor, int32_t caret) {
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
}

void ZqLineEditor::MoveLeft(bool extend) {
  if (HasSelection() && !extend) return SetCaret(SelectionStart(), false);
  SetCaret(PrevBoundary(caret_), extend);
}

void ZqLineEditor::MoveRight(bool extend) {
  if (HasSelection() && !extend) return SetCaret(SelectionEnd(), false);
  SetCaret(NextBoundary(caret_), extend);
}

int32_t ZqLineEditor::PrevBoundary(int32_t offset) const {
  if (offset <= 0) return 0;
  // One byte back may land inside a character; Clamp walks on to its first byte.
  return Clamp(offset - 1);
}

int32_t ZqLineEditor::NextBoundary(int32_t offset) const {
  const auto size = static_cast<int32_t>(text_.size());
  if (offset >= size) return size;
  int32_t next = offset + 1;
  while (next < size && IsContinuation(static_cast<uint8_t>(text_[static_cast<size_t>(next)]))) ++next;
  return next;
}

// Passes the blanks before offset, then the word before them: in "ab  cd", 4 leads to 0, while 5
// leads to 4 because no blank precedes it.
int32_t ZqLineEditor::PrevWordStart(int32_t offset) const {
  int32_t at = Clamp(offset);
  while (at > 0 && IsBlank(text_[static_cast<size_t>(PrevBoundary(at))])) at = PrevBoundary(at);
  while (at > 0 && !IsBlank(text_[static_cast<size_t>(PrevBoundary(at))])) at = PrevBoundary(at);
  return at;
}

// The mirror walk, over the rest of the word and then the blanks: in "ab  cd", 0 leads to 4. In
// the last word it ends at the text's size.
int32_t ZqLineEditor::NextWordStart(int32_t offset) const {
  const auto size = static_cast<int32_t>(text_.size());
  int32_t at = Clamp(offset);
  while (at < size && !IsBlank(text_[static_cast<size_t>(at)])) at = NextBoundary(at);
  while (at < size && IsBlank(text_[static_cast<size_t>(at)])) at = NextBoundary(at);
  return at;
}

void ZqLineEditor::WordAt(int32_t offset, int32_t* start, int32_t* end) const {
  const auto size = static_cast<int32_t>(text_.size());
  offset = Clamp(offset);
  // Past the end the run is the last character's.
  if (offset == size && offset > 0) offset = PrevBoundary(offset);
  if (size == 0) {
    *start = *end = 0;
    return;
  }
  // The character at offset decides which kind of run is grown both ways. In "ab  cd", offset 2
  // gives the blanks 2 to 4, and offset 6, the end, gives "cd", 4 to 6.
  const bool blank = IsBlank(text_[static_cast<size_t>(offset)]);
  int32_t s = offset;
  while (s > 0) {
    const int32_t p = PrevBoundary(s);
    if (IsBlank(text_[static_cast<size_t>(p)]) != blank) break;
    s = p;
  }
  int32_t e = offset;
  while (e < size && IsBlank(text_[static_cast<size_t>(e)]) == blank) e = NextBoundary(e);
  *start = s;
  *end = e;
}

bool ZqLineEditor::Insert(std::string_view bytes) {
  std::string clean = ZqCleanEditText(bytes, multiLine_);
  // A single-line field takes a pasted text's first line only.
  if (!multiLine_) {
    // The cut is sought in the raw bytes, since cleaning has already removed the line breaks:
    // "ab\ncd" inserts "ab", and text starting with a break inserts nothing.
    const size_t cut = bytes.find_first_of("\r\n");
    if (cut != std::string_view::npos) clean = ZqCleanEditText(bytes.substr(0, cut), false);
  }
  const int32_t start = SelectionStart();
  const int32_t end = SelectionEnd();
  if (maxLength_ > 0) {
    // The selection is about to go, so its characters don't count against the maximum. With a
    // maximum of 5 and "cd" selected in "abcd", 2 are kept, 3 fit, and "wxyz" is cut to "wxy".
    const int32_t kept = ZqUtf8Count(text_) - ZqUtf8Count(std::string_view(text_).substr(start, end - start));
    int32_t room = std::max(maxLength_ - kept, 0);
    size_t i = 0;
    for (; i < clean.size(); ++i) {
      if (IsContinuation(static_cast<uint8_t>(clean[i]))) continue;
      // Tested only at a character's first byte, so the cut falls before the first character too
      // many and never splits one.
      if (room-- == 0) break;
    }
    clean.resize(i);
  }
  // With nothing left to insert, the selection stays instead of being deleted.
  if (clean.empty()) return false;
  text_.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), clean);
  SetCaret(start + static_cast<int32_t>(clean.size()), false);
  return true;
}

bool ZqLineEditor::DeleteSelection() {
  if (!HasSelection()) return false;
  const int32_t start = SelectionStart();
  text_.erase(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start));
  SetCaret(start, false);
  return true;
}

bool ZqLineEditor::DeleteBackward() {
  if (DeleteSelection()) return true;
  if (caret_ == 0) return false;
  // Selects the character before the caret so that DeleteSelection removes it whole and places the
  // caret.
  anchor_ = PrevBoundary(caret_);
  return DeleteSelection();
}

bool ZqLineEditor::DeleteForward() {
  if (DeleteSelection()) return true;
  if (caret_ >= static_cast<int32_t>(text_.size())) return false;
  anchor_ = NextBoundary(caret_);
  return DeleteSelection();
}
