/*
 * Runs the row of column titles as a radio group: the header's value is the index of the sort
 * column, and columns_ keeps the buttons in that same order. Looks are applied to a template
 * outside the group as well as to the existing buttons, and AddColumn clones the template, so
 * later columns match earlier ones. A press on the column that is already selected flips its
 * direction, which goes up either as the chevron image's value change or as a direct
 * sort-direction notification. LayoutColumns runs after each added column and sets the width of
 * the strip.
 */
#include "gui/widgets/zq_table_header_widget.h"

#include <cmath>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/widgets/zq_draw_arrow.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_table_codes.h"
#include "gui/widgets/zq_table_widget.h"

using COLUMN_HEADER = ZqTableHeaderWidget::COLUMN_HEADER;

namespace {

constexpr int32_t kToggleId = 1;

}  // namespace

// ---- Column header ----

COLUMN_HEADER::COLUMN_HEADER() : ZqRadioButtonWidget(kToggleId, ZqRect(0, 0, 1, 1), nullptr) {
  SetFlags(kZqFlagFocusable, false, false);
  // The title fills its strip less one pixel at the bottom.
  SetLayoutValue(ZqLayout::kTopMargin, 0, false);
  SetLayoutValue(ZqLayout::kBottomMargin, 1, false);
}

COLUMN_HEADER::COLUMN_HEADER(int32_t chevronSize, int32_t chevronOffset) : COLUMN_HEADER() {
  chevronSize_ = chevronSize;
  chevronOffset_ = chevronOffset;
}

// chevronSize_ keeps its 0 here, so Draw has no triangle to fall back on until SetChevron gives a
// size.
COLUMN_HEADER::COLUMN_HEADER(ZqImage* chevronImage, int32_t chevronOffset) : COLUMN_HEADER() {
  chevronOffset_ = chevronOffset;
  SetChevronImage(chevronImage, chevronOffset);
}

COLUMN_HEADER::~COLUMN_HEADER() = default;

ZqWidget* COLUMN_HEADER::Clone(bool deep) const {
  auto* copy = new COLUMN_HEADER();
  copy->CopyFrom(this, deep);
  return copy;
}

void COLUMN_HEADER::CopyFrom(const ZqWidget* source, bool deep) {
  ZqToggleWidget::CopyFrom(source, deep);
  // The base copy comes first because a deep copy brings the children over. The chevron is then
  // looked up among this header's own children; copying the source's pointer would leave two
  // headers driving one image.
  chevron_ = dynamic_cast<ZqImageWidget*>(FindWidgetById(kZqIdChevron));
  const auto* other = dynamic_cast<const COLUMN_HEADER*>(source);
  if (!other) return;
  sortable_ = other->sortable_;
  direction_ = other->direction_;
  chevronSize_ = other->chevronSize_;
  chevronOffset_ = other->chevronOffset_;
  useImage_ = other->useImage_;
}

// An existing image child is hidden rather than removed, so a later SetChevronImage can use it
// again. Hiding it also lets Draw reach the triangle.
void COLUMN_HEADER::SetChevron(int32_t size, int32_t offset) {
  chevronSize_ = size;
  chevronOffset_ = offset;
  useImage_ = 0;
  if (chevron_) chevron_->SetVisible(false, true);
  Invalidate();
}

// Switches to the image, making the child on the first call and changing it in place afterwards.
// The two values of the child, 0 and 1, are the two sort directions. A null image gets a frame of
// 1 by 1.
void COLUMN_HEADER::SetChevronImage(ZqImage* image, int32_t offset) {
  chevronOffset_ = offset;
  useImage_ = 1;
  const ZqPoint frame = image ? image->FrameSize() : ZqPoint(1, 1);
  if (chevron_) {
    chevron_->SetImage(image, false);
    chevron_->SetRange(0, 1, false);
    chevron_->InvalidateValue();
    chevron_->SetValue(chevron_->GetValue(), kZqNotifyProgramValueChange, false);
    const ZqRect r = chevron_->GetBounds();
    chevron_->SetBounds(ZqRect::FromSize(r.left, r.top, frame.x, frame.y), false);
  } else {
    chevron_ = new ZqImageWidget(ZqPoint(0, 0), image, 1.0f);
    chevron_->SetRange(0, 1, false);
    chevron_->SetFlags(kZqFlagPressGestures, true, false);
    chevron_->SetFlags(kZqFlagIgnoresMouse, true, false);
    chevron_->SetYPosition(50, 1, false);
    chevron_->SetLayoutValue(ZqLayout::kRightMargin, offset, false);
    chevron_->SetValue(0, kZqNotifyProgramValueChange, false);
    chevron_->SetVisible(false, false);
    AddChild(chevron_, false);
  }
  UpdateChevronVisibility();
  LayoutChildren(false);
  Invalidate();
}

void COLUMN_HEADER::SetChevronColors(const ZqColor text[3], const ZqColor fill[3]) {
  label_.SetColor(text[0], false);
  SetActiveState(ZqFill(fill[1]), text[1], activeState_.borderColor, false);
  SetHiliteState(ZqFill(fill[2]), text[2], hiliteState_.borderColor, false);
  if (chevron_) chevron_->Invalidate();
  Invalidate();
}

void COLUMN_HEADER::SetFont(const ZqFont& font, int32_t textSize) {
  label_.SetFont(font, false);
  label_.SetTextSize(textSize, true);
}

void COLUMN_HEADER::SetWidth(int32_t width) {
  const ZqRect r = GetBounds();
  // Left 100 and width 80 put the right edge at 179; LayoutColumns adds one pixel after each
  // header.
  SetBounds(ZqRect(r.left, r.top, r.left + width - 1, r.bottom), true);
}

void COLUMN_HEADER::SetSortable(bool sortable) {
  sortable_ = sortable ? 1 : 0;
  UpdateChevronVisibility();
  Invalidate();
}

bool COLUMN_HEADER::IsDescending() const {
  // The drawn triangle has no image to read: its direction is the record.
  return chevron_ ? chevron_->GetValue() != 0 : direction_ != 0;
}

void COLUMN_HEADER::UpdateChevronVisibility() {
  if (chevron_) chevron_->SetVisible(GetValue() == 1 && sortable_ && useImage_, true);
}

void COLUMN_HEADER::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  // The visibility is worked out from the incoming value, because GetValue still returns the old
  // one until the base call below.
  if (chevron_) chevron_->SetVisible(value == 1 && sortable_ && useImage_, redraw);
  if (value == 1) pressed_ = 0;
  ZqWidget::SetValue(value, code, redraw);
}

// A size of 0 or more is used as it is. A negative one gives a seventh of the height plus 1, and
// at least 4: height 14 gives 2 and so 4, height 35 gives 5 and so 6.
int32_t COLUMN_HEADER::ChevronDrawSize() const {
  if (chevronSize_ >= 0) return chevronSize_;
  const int32_t h = GetBounds().Height() / 7;
  return h < 3 ? 4 : h + 1;
}

void COLUMN_HEADER::Draw(ZqDrawContext& context, const ZqRect& clip) {
  ZqToggleWidget::Draw(context, clip);
  if (chevron_ && chevron_->IsVisibleInTree(false)) return;
  const int32_t size = ChevronDrawSize();
  if (size == 0 || !sortable_ || GetValue() != 1) return;
  ZqColor color = label_.GetColor();
  // A disabled header fades the triangle: alpha 200 at opacity 0.5 becomes 100.
  if (!IsEffectivelyEnabled()) color.a = static_cast<uint8_t>(std::lround(color.a * disabledOpacity_));
  const ZqRect r = GetSizeRect();
  ZqDrawArrow(context, ZqPoint(r.Width() - chevronOffset_, r.Height() / 2),
              direction_ == 0 ? kZqArrowDown : kZqArrowUp, size, color);
}

void COLUMN_HEADER::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  // Read before the base call, which may select this column. The press that makes a column the
  // sort column thus keeps its stored direction, and only a further left press flips it.
  const bool wasSelected = GetValue() == 1;
  ZqRadioButtonWidget::OnMouseDown(point, button, modifiers);
  if (!wasSelected || button != kZqButtonLeft) return;
  direction_ = direction_ ? 0 : 1;
  if (chevron_) {
    // The image's value change reaches the table as the direction notification, so none is sent
    // here.
    chevron_->SetValue(direction_, kZqNotifyProgramValueChange, true);
  } else {
    // Without an image nothing else would tell the table to re-sort.
    SendNotification(kZqNotifyTableSortDirection, &direction_);
  }
  if (ZqWidget* parent = GetParent()) parent->Invalidate();
  Invalidate();
}

// ---- Header ----

ZqTableHeaderWidget::ZqTableHeaderWidget(ZqTableWidget* table, const ZqTableAppearance& appearance)
    : ZqRadioWidget(kZqIdTableHeader, ZqRect(0, 0, 1, appearance.headerHeight > 0 ? appearance.headerHeight : 1),
                    ZqColor()),
      table_(table) {
  SetFlags(kZqFlagIgnoresMouse | kZqFlagFocusable, true, false);
  // table_ is already set, so this also colours the table, at a time when the table's constructor
  // has not yet built its body.
  SetFill(appearance.headerFill, true);
  if (appearance.chevronImage) {
    template_ = new COLUMN_HEADER(appearance.chevronImage, appearance.chevronOffset);
  } else {
    template_ = new COLUMN_HEADER(appearance.chevronSize, appearance.chevronOffset);
  }
  template_->SetFont(appearance.headerFont, appearance.headerTextSize);
  template_->SetChevronColors(appearance.headerTextColors, appearance.headerFillColors);
  template_->SetBorderWidth(0, false);
  MakeScrollable(ZqPoint(0, 0), 0);
  SetHScrollBarMode(ZqScrollContainerWidget::kBarNone, false);
  SetVScrollBarMode(ZqScrollContainerWidget::kBarNone, false);
  const int32_t b = appearance.EffectiveBorder();
  SetLayoutValue(ZqLayout::kLeftMargin, b, false);
  SetLayoutValue(ZqLayout::kRightMargin, b, false);
  SetLayoutValue(ZqLayout::kTopMargin, b, false);
}

// The template never joins the group through AddButton, so it is deleted here; the column headers
// are not.
ZqTableHeaderWidget::~ZqTableHeaderWidget() { delete template_; }

void ZqTableHeaderWidget::SetFill(const ZqFill& fill, bool redraw) {
  ZqRadioWidget::SetFill(fill, redraw);
  if (!table_) return;
  const ZqColor color = fill.kind == kZqFillSolid ? fill.colors[0] : ZqColor();
  table_->SetFill(ZqFill(color), redraw);
}

void ZqTableHeaderWidget::SetFillColor(ZqColor color, bool redraw) { SetFill(ZqFill(color), redraw); }

COLUMN_HEADER* ZqTableHeaderWidget::AddColumn(int32_t width, int32_t columnId, const char* label, uint8_t alignment) {
  auto* column = static_cast<COLUMN_HEADER*>(template_->Clone(true));
  column->SetWidth(width);
  column->Label().SetText(label, false);
  column->Label().SetAlignment(alignment, false);
  column->ClearUserData();
  column->Invalidate();
  AddButton(column);
  column->SetId(columnId);
  // Added in the same order as the buttons, because the radio value is used as an index into this
  // array.
  columns_.Add(column);
  LayoutColumns();
  return column;
}

// Places the headers left to right, each starting one pixel past the width of the one before:
// widths of 79 and 49 give starts at 0 and 80 and a total of 130. In a scroll container the total
// becomes the content width; otherwise the strip itself takes it.
void ZqTableHeaderWidget::LayoutColumns() {
  int32_t x = 0;
  for (COLUMN_HEADER* column : columns_) {
    const ZqRect r = column->GetBounds();
    column->MoveTo(ZqPoint(x, r.top), false);
    x += r.Width() + 1;
  }
  const ZqRect r = GetBounds();
  if (GetScrollContainer()) {
    ZqPoint size(x, r.Height());
    SetContentSize(size, true);
  } else {
    SetBounds(ZqRect(r.left, r.top, r.left + x, r.bottom), true);
  }
}

COLUMN_HEADER* ZqTableHeaderWidget::GetColumn(int32_t index) const {
  return index >= 0 && index < columns_.Count() ? columns_[index] : nullptr;
}

// An index outside the columns gives 0, which a caller cannot tell from a column whose id is 0.
int32_t ZqTableHeaderWidget::GetColumnId(int32_t index) const {
  const COLUMN_HEADER* column = GetColumn(index);
  return column ? column->GetId() : 0;
}

void* ZqTableHeaderWidget::GetColumnUserData(int32_t index) const {
  const COLUMN_HEADER* column = GetColumn(index);
  return column ? column->GetUserData() : nullptr;
}

bool ZqTableHeaderWidget::IsColumnDescending(int32_t index) const {
  const COLUMN_HEADER* column = GetColumn(index);
  return column && column->IsDescending();
}

void ZqTableHeaderWidget::SetChevron(int32_t size, int32_t offset) {
  // The template changes too, so columns added later get the same chevron.
  template_->SetChevron(size, offset);
  for (COLUMN_HEADER* column : columns_) column->SetChevron(size, offset);
  Invalidate();
}

void ZqTableHeaderWidget::SetChevronImage(ZqImage* image, int32_t offset) {
  template_->SetChevronImage(image, offset);
  for (COLUMN_HEADER* column : columns_) column->SetChevronImage(image, offset);
  Invalidate();
}

void ZqTableHeaderWidget::SetChevronColors(const ZqColor text[3], const ZqColor fill[3]) {
  template_->SetChevronColors(text, fill);
  for (COLUMN_HEADER* column : columns_) column->SetChevronColors(text, fill);
  Invalidate();
}

void ZqTableHeaderWidget::SetFont(const ZqFont& font, int32_t textSize) {
  template_->SetFont(font, textSize);
  for (COLUMN_HEADER* column : columns_) column->SetFont(font, textSize);
  Invalidate();
}

// Only the chevron depends on this here; the rows are sorted whenever the table has a comparator.
void ZqTableHeaderWidget::SetSortable(bool sortable) {
  template_->SetSortable(sortable);
  for (COLUMN_HEADER* column : columns_) column->SetSortable(sortable);
  Invalidate();
}
