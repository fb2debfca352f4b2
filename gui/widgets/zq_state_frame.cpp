/*
 * Picks a strip frame by priority, pressed before hovered before focused, and tells whether a
 * widget may look hovered; one without a parent can.
 */
#include "gui/widgets/zq_state_frame.h"

#include "gui/toolkit/core/zq_widget.h"

int32_t ZqStateFrame(int32_t frameCount, bool pressed, bool hovered, bool focused) {
  if (pressed && frameCount > 1) return 1;
  if (hovered && frameCount == 4) return 3;
  if (focused && frameCount > 2) return 2;
  return 0;
}

bool ZqHoverAllowed(const ZqWidget& widget) {
  const ZqWidget* parent = widget.GetParent();
  return widget.IsEnabledInTree(false) && (!parent || parent->IsEnabledInTree(true));
}
