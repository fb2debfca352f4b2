/*
 * Stands in for a scroll container: it does no scrolling, but writes most calls as text into a
 * list that tests can compare. Wrap puts a container in the content's place and adds two plain
 * widgets as bars; RemoveScrollContainer puts the content back. Setters mostly just log, while the
 * line steps and the scroll position are also stored and read back. Other numeric getters log the
 * call and return the shared field answer.
 */
#include "gui/toolkit/testing/test_scroll_container.h"

#include <utility>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"

ZqTestScrollContainer::ZqTestScrollContainer(const ZqRect& rect)
    : ZqScrollContainerBase(kZqIdScrollContainer, rect, ZqColor(), nullptr) {}

ZqTestScrollContainer* ZqTestScrollContainer::Wrap(ZqWidget* content) {
  const ZqRect bounds = content->GetBounds();
  auto* container = new ZqTestScrollContainer(bounds);
  container->content_ = content;
  // The container takes the content's place in the parent before the content becomes its child.
  // Content without a parent leaves the container without one too.
  if (ZqWidget* parent = content->GetParent()) parent->ReplaceChild(content, container, false);
  content->ClearLayout();
  // The container now holds the old position, so the content moves to the origin: content at 20,30
  // to 220,130 becomes 0,0 to 200,100.
  content->SetBounds(ZqRect(0, 0, bounds.Width(), bounds.Height()), false);
  container->AddChild(content, false);
  content->SetScrollContainer(container);

  const int32_t w = bounds.Width();
  const int32_t h = bounds.Height();
  // The bars run the full width and height, so they overlap in a square of kBarThickness at the
  // bottom right corner. For 200 by 100 and a thickness t, this one spans 0,100-t to 200,100.
  container->hBar_ = new ZqWidget(kZqIdHScrollBar, ZqRect(0, h - kBarThickness, w, h), ZqColor(), nullptr);
  container->vBar_ = new ZqWidget(static_cast<int32_t>(ZqFourCC("!vsb")), ZqRect(w - kBarThickness, 0, w, h),
                                  ZqColor(), nullptr);
  // Added after the content, so the bars come later in the child order.
  for (ZqWidget* bar : {container->hBar_, container->vBar_}) {
    bar->SetFlags(kZqFlagTimerTicks, true, false);
    container->AddChild(bar, false);
  }
  return container;
}

ZqScrollContainerBase* ZqTestScrollContainer::Create(ZqWidget* content, ZqPoint contentSize, uint32_t flags) {
  ZqTestScrollContainer* container = Wrap(content);
  // Size and flags are kept for the test to look at; they do not affect the layout that Wrap made.
  container->createdSize = contentSize;
  container->createdFlags = flags;
  return container;
}

ZqWidgetType ZqTestScrollContainer::GetType() const { return kZqTypeScrollContainer; }

void ZqTestScrollContainer::RemoveScrollContainer() {
  ZqWidget* content = content_;
  // A second call finds no content and does nothing.
  if (!content) return;
  content_ = nullptr;
  // Read before the tree changes; needed below when there is no parent to put the content into.
  const ZqRect bounds = GetBounds();
  // Unlinked first: until then the content stands for the container.
  content->SetScrollContainer(nullptr);
  DetachChild(content);
  if (ZqWidget* parent = GetDirectParent()) {
    parent->ReplaceChild(this, content, false);
  } else {
    content->SetBounds(bounds, false);
  }
}

void ZqTestScrollContainer::CopyScrollSettings(const ZqScrollContainerBase& source) {
  // Logged before the type check, so the call is seen even when the source is of another class and
  // nothing is copied.
  Heard("CopyScrollSettings", {});
  const auto* other = dynamic_cast<const ZqTestScrollContainer*>(&source);
  if (!other) return;
  SetBorderColor(other->GetBorderColor(), false);
  SetBorderWidth(other->GetBorderWidth(), false);
  const std::pair<ZqWidget*, const ZqWidget*> bars[] = {{hBar_, other->hBar_}, {vBar_, other->vBar_}};
  for (const auto& [bar, from] : bars) {
    if (!bar || !from) continue;
    // Each bar is out of the tree while it is overwritten and is then added again. The horizontal
    // bar goes first, which keeps the two in the order Wrap gave them.
    DetachChild(bar);
    bar->CopyFrom(from, true);
    AddChild(bar, false);
  }
  // Assigned directly rather than through SetHLineStep and SetVLineStep, so the copy adds no
  // further lines to the log.
  lineStep = other->lineStep;
  defaultLineStep = other->defaultLineStep;
}

// Writes the name, a blank and the arguments split by commas: 10, 20 and true give "SetContentSize
// 10,20,1", and no arguments give the name alone. It is const so that the getters can log too.
void ZqTestScrollContainer::Heard(const char* name, std::initializer_list<int32_t> args) const {
  std::string line = name;
  const char* separator = " ";
  for (int32_t a : args) {
    line.append(separator);
    line.append(std::to_string(a));
    separator = ",";
  }
  calls.push_back(line);
}

void ZqTestScrollContainer::SetContentSize(ZqPoint& size, bool redraw) {
  // The size is passed by reference but left as the caller gave it.
  Heard("SetContentSize", {size.x, size.y, redraw});
}
void ZqTestScrollContainer::SetSnapOrigin(int32_t x, int32_t y) { Heard("SetSnapOrigin", {x, y}); }
void ZqTestScrollContainer::SetScrollStretch(int32_t x, int32_t y) { Heard("SetScrollStretch", {x, y}); }
void ZqTestScrollContainer::SetFlingTime(int32_t ms) { Heard("SetFlingTime", {ms}); }
void ZqTestScrollContainer::SetScrollEasing(int32_t curve) { Heard("SetScrollEasing", {curve}); }
// Callers must cope with null: the bars made in Wrap are plain widgets, not scroll widgets.
ZqScrollWidget* ZqTestScrollContainer::GetHScrollBar() const {
  Heard("GetHScrollBar", {});
  return nullptr;
}
ZqScrollWidget* ZqTestScrollContainer::GetVScrollBar() const {
  Heard("GetVScrollBar", {});
  return nullptr;
}
void ZqTestScrollContainer::SetHScrollBarMode(int32_t mode, bool redraw) { Heard("SetHScrollBarMode", {mode, redraw}); }
int32_t ZqTestScrollContainer::GetHScrollBarMode() const {
  Heard("GetHScrollBarMode", {});
  // One field serves the mode, page and step getters of both axes, so a test that needs different
  // results must change it between calls.
  return answer;
}
void ZqTestScrollContainer::SetVScrollBarMode(int32_t mode, bool redraw) { Heard("SetVScrollBarMode", {mode, redraw}); }
int32_t ZqTestScrollContainer::GetVScrollBarMode() const {
  Heard("GetVScrollBarMode", {});
  return answer;
}
// Logs only: the line value given here does not reach lineStep, so GetHLineStep still returns what
// it did before.
void ZqTestScrollContainer::SetHScrollStep(int32_t line, int32_t page, int32_t snap, bool redraw) {
  Heard("SetHScrollStep", {line, page, snap, redraw});
}
void ZqTestScrollContainer::SetHLineStep(int32_t step, bool redraw) {
  Heard("SetHLineStep", {step, redraw});
  lineStep.x = step;
}
// Reads the stored step without logging, unlike the page size getter below.
int32_t ZqTestScrollContainer::GetHLineStep() const { return lineStep.x; }
int32_t ZqTestScrollContainer::GetHPageSize() const {
  Heard("GetHPageSize", {});
  return answer;
}
void ZqTestScrollContainer::SetVScrollStep(int32_t line, int32_t page, int32_t snap, bool redraw) {
  Heard("SetVScrollStep", {line, page, snap, redraw});
}
void ZqTestScrollContainer::SetVLineStep(int32_t step, bool redraw) {
  Heard("SetVLineStep", {step, redraw});
  lineStep.y = step;
}
int32_t ZqTestScrollContainer::GetVLineStep() const { return lineStep.y; }
int32_t ZqTestScrollContainer::GetVPageSize() const {
  Heard("GetVPageSize", {});
  return answer;
}
void ZqTestScrollContainer::SetScrollPosition(ZqPoint p, int32_t time) {
  Heard("SetScrollPosition", {p.x, p.y, time});
  // Stored as given, with no limit from the content size and no regard to the time, so
  // GetScrollPosition reads it back at once.
  position = p;
}
ZqPoint ZqTestScrollContainer::GetScrollPosition() const { return position; }
void ZqTestScrollContainer::ScrollRectIntoView(const ZqRect& r, int32_t time) {
  Heard("ScrollRectIntoView", {r.left, r.top, r.right, r.bottom, time});
}
// This and the other single-axis, relative, page and step moves only log; position stays as it
// was.
void ZqTestScrollContainer::SetHScrollPosition(int32_t x, int32_t time) { Heard("SetHScrollPosition", {x, time}); }
void ZqTestScrollContainer::ScrollHBy(int32_t dx, int32_t time) { Heard("ScrollHBy", {dx, time}); }
void ZqTestScrollContainer::SetVScrollPosition(int32_t y, int32_t time) { Heard("SetVScrollPosition", {y, time}); }
void ZqTestScrollContainer::ScrollVBy(int32_t dy, int32_t time) { Heard("ScrollVBy", {dy, time}); }
void ZqTestScrollContainer::SetHPageIndex(int32_t i, int32_t time) { Heard("SetHPageIndex", {i, time}); }
void ZqTestScrollContainer::ScrollHByPages(int32_t n, int32_t time) { Heard("ScrollHByPages", {n, time}); }
int32_t ZqTestScrollContainer::GetHPageIndex() const {
  Heard("GetHPageIndex", {});
  return answer;
}
void ZqTestScrollContainer::SetVPageIndex(int32_t i, int32_t time) { Heard("SetVPageIndex", {i, time}); }
void ZqTestScrollContainer::ScrollVByPages(int32_t n, int32_t time) { Heard("ScrollVByPages", {n, time}); }
int32_t ZqTestScrollContainer::GetVPageIndex() const {
  Heard("GetVPageIndex", {});
  return answer;
}
void ZqTestScrollContainer::ScrollHBySteps(int32_t n, int32_t time) { Heard("ScrollHBySteps", {n, time}); }
int32_t ZqTestScrollContainer::GetHStepIndex() const {
  Heard("GetHStepIndex", {});
  return answer;
}
void ZqTestScrollContainer::ScrollVBySteps(int32_t n, int32_t time) { Heard("ScrollVBySteps", {n, time}); }
int32_t ZqTestScrollContainer::GetVStepIndex() const {
  Heard("GetVStepIndex", {});
  return answer;
}
