// A stand-in scroll container (type 'scrc'): it takes a widget's place in
// its parent and holds the widget as its content beside two bar children
// ('!hsb', '!vsb', both ticking like real bars), so that tests can show how
// walks look through containers. It scrolls nothing: it records every
// scroll operation it receives, one line each, and answers from fields the
// test sets.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_scroll_container_base.h"

class ZqTestScrollContainer : public ZqScrollContainerBase {
 public:
  static constexpr int32_t kBarThickness = 16;

  // content must not be wrapped yet. The container takes content's entry,
  // rectangle and layout values in content's parent (when it has one);
  // content moves to the container's origin.
  static ZqTestScrollContainer* Wrap(ZqWidget* content);
  // The creator MakeScrollable calls: Wrap, remembering the size and flags.
  static ZqScrollContainerBase* Create(ZqWidget* content, ZqPoint contentSize, uint32_t flags);

  ZqWidgetType GetType() const override;
  int32_t GetDefaultHLineStep() const override { return defaultLineStep.x; }
  int32_t GetDefaultVLineStep() const override { return defaultLineStep.y; }
  void RemoveScrollContainer() override;
  // Border, bars (each detached, copied deeply from the source's and added
  // back), line steps and default steps; heard as "CopyScrollSettings".
  void CopyScrollSettings(const ZqScrollContainerBase& source) override;

  void SetContentSize(ZqPoint& size, bool redraw) override;
  void SetSnapOrigin(int32_t x, int32_t y) override;
  void SetScrollStretch(int32_t x, int32_t y) override;
  void SetFlingTime(int32_t milliseconds) override;
  void SetScrollEasing(int32_t curve) override;
  ZqScrollWidget* GetHScrollBar() const override;
  ZqScrollWidget* GetVScrollBar() const override;
  void SetHScrollBarMode(int32_t mode, bool redraw) override;
  int32_t GetHScrollBarMode() const override;
  void SetVScrollBarMode(int32_t mode, bool redraw) override;
  int32_t GetVScrollBarMode() const override;
  void SetHScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw) override;
  void SetHLineStep(int32_t step, bool redraw) override;
  int32_t GetHLineStep() const override;
  int32_t GetHPageSize() const override;
  void SetVScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw) override;
  void SetVLineStep(int32_t step, bool redraw) override;
  int32_t GetVLineStep() const override;
  int32_t GetVPageSize() const override;
  void SetScrollPosition(ZqPoint position, int32_t time) override;
  ZqPoint GetScrollPosition() const override;
  void ScrollRectIntoView(const ZqRect& rect, int32_t time) override;
  void SetHScrollPosition(int32_t x, int32_t time) override;
  void ScrollHBy(int32_t dx, int32_t time) override;
  void SetVScrollPosition(int32_t y, int32_t time) override;
  void ScrollVBy(int32_t dy, int32_t time) override;
  void SetHPageIndex(int32_t index, int32_t time) override;
  void ScrollHByPages(int32_t count, int32_t time) override;
  int32_t GetHPageIndex() const override;
  void SetVPageIndex(int32_t index, int32_t time) override;
  void ScrollVByPages(int32_t count, int32_t time) override;
  int32_t GetVPageIndex() const override;
  void ScrollHBySteps(int32_t count, int32_t time) override;
  int32_t GetHStepIndex() const override;
  void ScrollVBySteps(int32_t count, int32_t time) override;
  int32_t GetVStepIndex() const override;

  ZqWidget* HBar() const { return hBar_; }
  ZqWidget* VBar() const { return vBar_; }

  // What the stand-in heard, "Name a,b,..." per call, and what it answers:
  // every getter answers `answer` (a point getter (answer, answer + 1)),
  // except the line steps and the scroll position, which it keeps.
  mutable std::vector<std::string> calls;
  int32_t answer = 7;
  ZqPoint position;
  ZqPoint lineStep;
  ZqPoint defaultLineStep{10, 12};
  ZqPoint createdSize;
  uint32_t createdFlags = 0;

 private:
  explicit ZqTestScrollContainer(const ZqRect& rect);
  void Heard(const char* name, std::initializer_list<int32_t> args) const;

  ZqWidget* hBar_ = nullptr;
  ZqWidget* vBar_ = nullptr;
  ZqWidget* content_ = nullptr;
};
