// ZqTableWidget (type 'tabl'): a column header above a table body, built
// from one appearance record and laid out inside the table's border. The
// table presents its body's scroll interface as its own, turns the header's
// sort column and direction changes into '!tcs' and '!tsc', passes the
// body's row notifications on in table coordinates, and re-sorts the rows
// through a comparator when the sort column or direction changes.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_table_appearance.h"
#include "gui/widgets/zq_table_content_widget.h"
#include "gui/widgets/zq_table_header_widget.h"

class ZqTableWidget : public ZqPanelWidget {
 public:
  using ISortComparator = IZqTableSortComparator;

  explicit ZqTableWidget(int32_t id);
  // appearance replaces the defaults for the header and body built here.
  ZqTableWidget(int32_t id, const ZqTableAppearance& appearance);
  ~ZqTableWidget() override;

  ZqWidgetType GetType() const override;
  void SetFillColor(ZqColor color, bool redraw) override;
  void SetFill(const ZqFill& fill, bool redraw) override;
  void SetBorderColor(ZqColor color, bool redraw) override;
  void SetBorderWidth(int32_t width, bool redraw) override;
  // The table itself is never wrapped: its body scrolls.
  bool CanScroll(ZqPoint contentSize, uint32_t flags) const override;
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;

  // The scroll interface, passed through to the body.
  void SetContentSize(ZqPoint& size, bool redraw) override;
  void SetSnapOrigin(int32_t x, int32_t y) override;
  void SetScrollStretch(int32_t x, int32_t y) override;
  void SetScrollAnimationTime(int32_t milliseconds) override;
  int32_t GetScrollAnimationTime() const override;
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
  void SetHStepIndex(int32_t index, int32_t time) override;
  void ScrollHBySteps(int32_t count, int32_t time) override;
  int32_t GetHStepIndex() const override;
  void SetVStepIndex(int32_t index, int32_t time) override;
  void ScrollVBySteps(int32_t count, int32_t time) override;
  int32_t GetVStepIndex() const override;

  // The column's header, then its body column. -> the column header
  ZqTableHeaderWidget::COLUMN_HEADER* AddColumn(int32_t width, uint8_t contentAlignment, int32_t contentOffsetX,
                                                int32_t columnId, const char* label, uint8_t headerAlignment);
  // 0 hides the header and moves the body to the top.
  void SetHeaderHeight(int32_t height);
  int32_t GetHeaderHeight() const;
  void SetRowHeight(int32_t height);
  void SetFont(const ZqFont& font, int32_t textSize);
  void SetRowColors(const ZqColor text[3], const ZqColor background[3]);
  void SetGridColor(ZqColor color);
  int32_t GetSortColumn() const;
  // Not owned; null: the table never sorts.
  void SetSortComparator(ISortComparator* comparator) { comparator_ = comparator; }
  void Resort();

  ZqTableContentWidget* GetContent() const { return content_; }
  ZqTableHeaderWidget* GetHeader() const { return header_; }
  // The border width when the border shows, else 0.
  int32_t EffectiveBorder() const;
  // The header's right margin: the border, and the body's vertical bar
  // while it shows.
  void KeepHeaderOffVerticalBar();

 private:
  int32_t VisibleVBarWidth() const;
  void ApplyMargins(bool withBar);

  ZqTableContentWidget* content_ = nullptr;
  ZqTableHeaderWidget* header_ = nullptr;
  ISortComparator* comparator_ = nullptr;
};
