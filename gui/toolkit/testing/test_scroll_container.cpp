#include "gui/toolkit/testing/test_scroll_container.h"

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"

ZqTestScrollContainer::ZqTestScrollContainer(const ZqRect& rect)
    : ZqWidget(kZqIdScrollContainer, rect, ZqColor(), nullptr) {}

ZqTestScrollContainer* ZqTestScrollContainer::Wrap(ZqWidget* content) {
  const ZqRect bounds = content->GetBounds();
  auto* container = new ZqTestScrollContainer(bounds);
  if (ZqWidget* parent = content->GetParent()) parent->ReplaceChild(content, container, false);
  content->SetBounds(ZqRect(0, 0, bounds.Width(), bounds.Height()), false);
  container->AddChild(content, false);
  content->SetScrollContainer(container);

  const int32_t w = bounds.Width();
  const int32_t h = bounds.Height();
  container->hBar_ = new ZqWidget(kZqIdHScrollBar, ZqRect(0, h - kBarThickness, w, h), ZqColor(), nullptr);
  container->vBar_ = new ZqWidget(static_cast<int32_t>(ZqFourCC("!vsb")), ZqRect(w - kBarThickness, 0, w, h),
                                  ZqColor(), nullptr);
  for (ZqWidget* bar : {container->hBar_, container->vBar_}) {
    bar->SetFlags(kZqFlagTimerTicks, true, false);
    container->AddChild(bar, false);
  }
  return container;
}

ZqWidgetType ZqTestScrollContainer::GetType() const { return kZqTypeScrollContainer; }
