// ZqNumberTextEditWidget (type 'nted'): a text field whose text always
// shows the value, through the display mapper and the value formatter (or
// "%f"). Typed text is read back as a number; a vertical drag, the wheel,
// the arrow and page keys and an optional up-down beside the text step the
// value. Numbers are read and printed in the C locale whatever the
// process's LC_NUMERIC says, so a skin's values mean the same everywhere.
#pragma once

#include "gui/widgets/zq_side_up_down.h"
#include "gui/widgets/zq_text_edit_widget.h"
#include "gui/widgets/zq_value_steps.h"

class ZqUpDownWidget;

// Replaces the built-in number reading: false refuses the text.
typedef bool (*ZqNumberParseCallback)(const char* text, float* number, ZqWidget* widget, void* userData);

// The whole text as a finite decimal or hexadecimal floating-point number,
// leading spaces allowed, in the C locale.
bool ZqParseNumber(const char* text, double* number);
// "%f" in the C locale, cut to the 31 characters a value text holds.
void ZqFormatNumber(float number, char* text);

class ZqNumberTextEditWidget : public ZqTextEditWidget {
 public:
  static constexpr int32_t kUpDownId = kZqSideUpDownId;

  // Takes the wheel; the up-down child is there but hidden.
  ZqNumberTextEditWidget(int32_t id, const ZqRect& rect, const ZqFont& font, int32_t textSize, ZqColor textColor,
                         ZqColor fillColor);

  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void SetBorderColor(ZqColor color, bool redraw) override;
  // Inside the border and beside the up-down.
  ZqRect GetContentRect() const override;
  bool CanScroll(ZqPoint contentSize, uint32_t flags) const override;
  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  bool GetCursorForEvent(int32_t kind, int32_t button, ZqPoint point, uint8_t modifiers,
                         ZqCursorId* cursor) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  // The up-down's own value never reaches the owner: its steps become this
  // widget's.
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;
  void BeginEdit() override;
  void CommitText(const char* text) override;
  void EndEdit(int32_t reason) override;

  void SetSteps(int32_t step, int32_t pageStep);
  // A divisor of 0 counts as 1.
  void SetDivisors(int32_t dragDivisor, int32_t wheelDivisor);
  void SetMultipliers(int32_t dragMultiplier, int32_t wheelMultiplier);
  // 0 hides the up-down.
  void SetButtonWidth(int32_t width);
  // 2 puts the buttons on the right, anything else on the left.
  void SetButtonPosition(int32_t position);
  void SetDragEnabled(bool enabled) { dragEnabled_ = enabled ? 1 : 0; }
  void SetParseCallback(ZqNumberParseCallback callback, void* userData);
  ZqUpDownWidget* GetUpDown() const { return upDown_; }

 private:
  // mode 1 for display, 0 for editing (the formatter's flag).
  void ShowValue(bool display, bool redraw);
  // The value moved by delta, held to int32, with '!avc' and redraw.
  void StepBy(int64_t delta);
  // Takes upDown as the child '!udw', laid out on this widget's side.
  void AdoptUpDown(ZqUpDownWidget* upDown);
  // The up-down's margins inside the border, on its side.
  void UpdateLayout();
  bool IgnoresClick(uint8_t modifiers) const;

  ZqPoint dragPoint_;
  ZqWheelSum wheel_;
  int32_t dragDivisorDown_ = 1000;
  int32_t dragDivisorUp_ = 1000;
  int32_t wheelDivisorUp_ = 1000;
  int32_t wheelDivisorDown_ = 1000;
  // The arrow keys and the up-down step by up and down, the page keys and
  // Shift with the arrows by the pages.
  ZqKeySteps keySteps_;
  int32_t dragMultiplier_ = 1000;
  int32_t wheelMultiplier_ = 1000;
  ZqUpDownWidget* upDown_ = nullptr;  // owned through the tree
  uint8_t buttonsOnLeft_ = 0;
  uint8_t dragEnabled_ = 1;
  uint8_t dragging_ = 0;
  ZqNumberParseCallback parse_ = nullptr;
  void* parseUserData_ = nullptr;
};
