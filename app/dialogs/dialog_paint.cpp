/*
 * Paints in layers: the face over the clip, then the controls that reach into it, then an open
 * drop list above them.
 */
#include "app/dialogs/dialog_look.h"
#include "app/dialogs/dialog_window.h"
#include "gui/toolkit/draw/zq_draw_context.h"

void QvDlgWindow::Paint(ZqDrawContext& context, const ZqRect& clip) {
  if (destroyed_) return;
  context.FillRect(clip, kQvDlgFace);
  context.SetFont(QvDlgFont(template_.fontFace), QvDlgFontPixels(template_.fontPoints > 0 ? template_.fontPoints : 8));
  const QvDlgControl* defaultButton = DefaultButton();
  const QvDlgControl* dropped = nullptr;
  for (const auto& c : controls_) {
    ZqRect reach = c->rect;
    // Borders may lie two pixels outside a control, so one starting at x 10 is still drawn for a
    // clip ending at 9.
    reach.Inset(-2, -2);
    if (!reach.Intersects(clip)) continue;
    QvDlgPaintState state;
    state.focused = c.get() == focus_;
    state.isDefault = c.get() == defaultButton;
    state.pressed = c.get() == pressed_ && pressInside_ && c->kind != kQvDlgTrackbar;
    QvDlgPaintControl(context, *c, state);
  }
  // Searched without the clip test, because a list can need painting while its box lies outside
  // the clip.
  for (const auto& c : controls_) {
    if (c->dropped) dropped = c.get();
  }
  if (dropped) QvDlgPaintDropList(context, *dropped);
}
