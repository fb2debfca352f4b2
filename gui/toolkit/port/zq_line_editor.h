// ZqLineEditor: the text model of the port's line editor: UTF-8 text with
// a caret and a selection anchor (byte offsets, always on character
// boundaries), a maximum length in characters, and the edits a field
// takes: typing and pasting replace the selection, Backspace and Delete
// remove a character or the selection. No layout, no drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// bytes as valid UTF-8: invalid sequences (stray continuation bytes,
// overlong forms, surrogates, beyond U+10FFFF) and control characters are
// dropped; CR LF and CR become LF, which stays only with keepNewlines.
std::string ZqCleanEditText(std::string_view bytes, bool keepNewlines);
int32_t ZqUtf8Count(std::string_view text);

class ZqLineEditor {
 public:
  // The text is taken as it is, even when longer than the maximum; all of
  // it selected.
  void Reset(std::string text, int32_t maxLength, bool multiLine);

  const std::string& Text() const { return text_; }
  int32_t Caret() const { return caret_; }
  int32_t Anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  int32_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  int32_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  std::string SelectedText() const;
  bool IsMultiLine() const { return multiLine_; }

  // offset is moved back to a character boundary inside the text; extend
  // keeps the anchor.
  void SetCaret(int32_t offset, bool extend);
  void Select(int32_t anchor, int32_t caret);
  void SelectAll() { Select(0, static_cast<int32_t>(text_.size())); }
  // Left and Right: a selection collapses to its side unless extending.
  void MoveLeft(bool extend);
  void MoveRight(bool extend);

  int32_t PrevBoundary(int32_t offset) const;
  int32_t NextBoundary(int32_t offset) const;
  // Ctrl+Left and Ctrl+Right: the start of the word before offset, and of
  // the word after the one offset is in.
  int32_t PrevWordStart(int32_t offset) const;
  int32_t NextWordStart(int32_t offset) const;
  // The run of the character at offset: non-blank characters, or blanks.
  void WordAt(int32_t offset, int32_t* start, int32_t* end) const;

  // Replaces the selection by what of bytes is clean and fits the
  // maximum, cut at a character; false when the text stayed as it was.
  bool Insert(std::string_view bytes);
  // The selection, or else the character before (after) the caret.
  bool DeleteBackward();
  bool DeleteForward();
  bool DeleteSelection();

 private:
  int32_t Clamp(int32_t offset) const;

  std::string text_;
  int32_t caret_ = 0;
  int32_t anchor_ = 0;
  int32_t maxLength_ = 0;
  bool multiLine_ = false;
};
