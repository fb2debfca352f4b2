// ZqTextEntry: the port's line editor while a field is edited: it copies
// the field's look (font, colours, alignment, text, placeholder, masking,
// maximum length), lies over the field's content rectangle so that its
// text sits on the field's baseline, and handles the editing keys and
// the mouse: caret, selection, words, horizontal scrolling of one line
// or vertical scrolling of wrapped lines, and a blinking caret. It draws
// itself as the painter's overlay.
//
// Its handlers never call out: they answer what the port is to do next
// (tell the field, fill or read a selection, end the edit), so that
// whatever the field does in return finds the editor settled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_text_edit_target.h"
#include "gui/toolkit/core/zq_window_painter.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/port/zq_line_editor.h"

// The selections the editor fills and pastes from.
enum ZqTextSelection : int32_t {
  kZqSelectionClipboard = 0,
  kZqSelectionPrimary = 1,
};

// How the keys that leave the editor left it.
enum ZqTextEntryEnd : int32_t {
  kZqTextEntryGoesOn = 0,
  kZqTextEntryEnter = 1,
  kZqTextEntryEscape = 2,
  kZqTextEntryTab = 3,
  kZqTextEntryShiftTab = 4,
};

struct ZqTextEntryAction {
  bool changed = false;   // the text changed
  bool selected = false;  // the user selected text (not in a secure field)
  bool copy = false;      // copied goes to the clipboard
  std::string copied;
  int32_t paste = -1;  // a ZqTextSelection to insert
  ZqTextEntryEnd end = kZqTextEntryGoesOn;
};

class ZqTextEntry : public ZqWindowOverlay {
 public:
  static constexpr int32_t kLeftMargin = 3;
  static constexpr int32_t kRightMargin = 1;
  static constexpr uint32_t kBlinkMs = 500;
  // The password mask, U+2022.
  static constexpr const char* kMask = "\xE2\x80\xA2";

  // The look and the rectangle (client coordinates) from field, all of its
  // text selected; false when the field gives no widget.
  bool Open(ZqTextEditTarget* field, uint32_t now);

  ZqRect GetOverlayRect() const override { return rect_; }
  void DrawOverlay(ZqDrawContext& context) override;

  // A key press (down or repeat) with the characters it typed.
  ZqTextEntryAction HandleKey(ZqKeyCode key, uint8_t modifiers, const std::string& typed, uint32_t now);
  // Native button numbers: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
  ZqTextEntryAction HandlePress(uint32_t button, ZqPoint point, uint8_t modifiers, uint32_t now);
  ZqTextEntryAction HandleDrag(ZqPoint point, uint32_t now);
  ZqTextEntryAction HandleRelease();
  ZqTextEntryAction Paste(const std::string& bytes, uint32_t now);
  // The caret blinks; true when it changed.
  bool Tick(uint32_t now);

  bool IsDragging() const { return dragging_; }
  bool WantsReturn() const { return look_.wantsReturn; }
  bool IsSecure() const { return look_.secure; }
  bool IsMultiLine() const { return editor_.IsMultiLine(); }
  const std::string& Text() const { return editor_.Text(); }
  const ZqLineEditor& Editor() const { return editor_; }
  ZqColor BackgroundColor() const { return background_; }
  ZqColor PlaceholderColor() const { return placeholderColor_; }
  int32_t Ascent() const { return ascent_; }
  // What is shown: the text, or one mask per character.
  const std::string& DisplayText() const { return display_; }
  int32_t ScrollX() const { return scrollX_; }
  int32_t ScrollY() const { return scrollY_; }
  bool CaretShown() const { return caretOn_; }
  // The caret's x in client coordinates.
  int32_t CaretX() const;

 private:
  struct Line {
    int32_t start;  // display bytes
    int32_t end;
  };

  // After every change of text, caret or selection.
  void Relayout(uint32_t now);
  void Measure();
  void WrapLines();
  void ScrollToCaret();
  int32_t ToDisplay(int32_t offset) const;
  int32_t ToModel(int32_t displayOffset) const;
  int32_t LineOf(int32_t displayOffset) const;
  double X(int32_t displayOffset) const;
  // The first line's text x (client coordinates) for line i.
  int32_t LineLeft(int32_t i) const;
  int32_t Baseline(int32_t i) const;
  int32_t HitTest(ZqPoint point) const;
  int32_t InnerWidth() const { return std::max(rect_.Width() - kLeftMargin - kRightMargin, 1); }
  ZqTextEntryAction Selected(bool selected);

  ZqTextEditLook look_;
  ZqLineEditor editor_;
  ZqFont font_;
  ZqRect rect_;
  ZqColor background_;
  ZqColor textColor_;
  ZqColor placeholderColor_;
  int32_t hAlign_ = 0;  // 0 left, 1 centre, 2 right
  int32_t ascent_ = 0;
  int32_t descent_ = 0;
  int32_t lineSpacing_ = 1;
  std::unique_ptr<ZqDrawContext> measure_;

  std::string display_;
  std::vector<int32_t> charStarts_;  // model byte offset of each character, then the end
  std::vector<double> positions_;    // x of each display byte offset
  std::vector<Line> lines_;
  int32_t scrollX_ = 0;
  int32_t scrollY_ = 0;

  bool caretOn_ = true;
  uint32_t blinkStart_ = 0;
  bool dragging_ = false;
  uint32_t lastClickTime_ = 0;
  ZqPoint lastClickPoint_;
  bool haveClick_ = false;
};
