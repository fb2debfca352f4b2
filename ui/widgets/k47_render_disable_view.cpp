#include "ui/widgets/k47_render_disable_view.h"

#include "gui/toolkit/draw/zq_draw_context.h"
#include "ui/widgets/k47_product_colors.h"

K47RenderDisableView::K47RenderDisableView(int32_t id) : ZqPanelWidget(id, ZqRect(), ZqColor(0, 0, 0, 0)) {
  disabledColor = kK47DisabledVeil;
}

void K47RenderDisableView::DrawOverlay(ZqDrawContext& context) {
  // The scroll content's size when wrapped: the veil covers what scrolls.
  const ZqRect all = GetSizeRect();
  if (dimmed) context.FillRect(all, kK47DimmedVeil);
  if (!IsEffectivelyEnabled()) context.FillRect(all, disabledColor);
}
