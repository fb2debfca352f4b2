// The one widget of a dialog's window: it covers the client area, draws the
// dialog's controls and hands the window's input to the dialog. Every call
// into the dialog is counted, so a dialog destroyed from its own input is
// freed only after the call returns.
#pragma once

#include "gui/toolkit/core/zq_widget.h"

class QvDlgWindow;

class QvDlgView : public ZqWidget {
 public:
  QvDlgView(QvDlgWindow* dialog, const ZqRect& rect);
  // The dialog stops hearing from the view.
  void Disconnect() { dialog_ = nullptr; }

  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void OnKeyUp(ZqKeyCode key, uint8_t modifiers) override;
  void OnChar(const char* utf8, int32_t count) override;
  void OnWindowEvent(uint32_t code) override;

 private:
  QvDlgWindow* dialog_;
};
