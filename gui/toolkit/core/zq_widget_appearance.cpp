// Image, fill, colours, border and corners; the property map.
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"

// Holds one reference to the current image, taken here and given back when another replaces it;
// null just drops the old one.
void ZqWidget::SetImage(ZqImage* image, bool redraw) {
  if (image) image->AddRef();  // first, so that setting the same image keeps it
  if (image_) image_->Release();
  image_ = image;
  if (redraw) Invalidate();
}

ZqImage* ZqWidget::GetImage() const { return image_; }

void ZqWidget::SetImageScaleMode(int32_t mode, bool redraw) {
  imageScaleMode_ = mode;
  if (redraw) Invalidate();
}

int32_t ZqWidget::GetImageScaleMode() const { return imageScaleMode_; }

// A wrapped widget and its container both take the fill, unlike the border, which goes to the
// container alone.
void ZqWidget::SetFillColor(ZqColor color, bool redraw) {
  if (data_->scrollContainer) data_->scrollContainer->SetFillColor(color, redraw);
  fill_.SetSolid(color);
  if (redraw) Invalidate();
}

void ZqWidget::SetFill(const ZqFill& fill, bool redraw) {
  if (data_->scrollContainer) data_->scrollContainer->SetFill(fill, redraw);
  fill_ = fill;
  if (redraw) Invalidate();
}

const ZqFill& ZqWidget::GetFill() const { return fill_; }

// Any fill that is not solid reports a default colour, as there is no single one to return.
ZqColor ZqWidget::GetFillColor() const { return fill_.kind == kZqFillSolid ? fill_.colors[0] : ZqColor(); }

void ZqWidget::SetForegroundColor(ZqColor color, bool redraw) {
  foregroundColor_ = color;
  if (redraw) Invalidate();
}

ZqColor ZqWidget::GetForegroundColor() const { return foregroundColor_; }

// With a scroll container the border is drawn around that, so this widget's own field stays
// untouched.
void ZqWidget::SetBorderColor(ZqColor color, bool redraw) {
  if (data_->scrollContainer) {
    data_->scrollContainer->SetBorderColor(color, redraw);
    return;
  }
  borderColor_ = color;
  if (redraw) Invalidate();
}

void ZqWidget::SetBorderWidth(int32_t width, bool redraw) {
  if (data_->scrollContainer) {
    data_->scrollContainer->SetBorderWidth(width, redraw);
    return;
  }
  borderWidth_ = width;
  if (redraw) Invalidate();
}

// Reads the outer widget's field because the setter stores nothing here when a container wraps the
// widget.
ZqColor ZqWidget::GetBorderColor() const { return GetOuterWidget()->borderColor_; }

int32_t ZqWidget::GetBorderWidth() const { return GetOuterWidget()->borderWidth_; }

bool ZqWidget::HasBorder() const {
  if (data_->scrollContainer) return data_->scrollContainer->HasBorder();
  // Both are needed: a width of 2 with an alpha of 0 counts as no border.
  return borderColor_.a != 0 && borderWidth_ != 0;
}

void ZqWidget::SetCornerRadius(int32_t radius, bool redraw) {
  // A wrapped widget stores 0 whatever is asked, so a radius of 8 reads back as 0.
  cornerRadius_ = data_->scrollContainer ? 0 : radius;
  if (redraw) Invalidate();
}

int32_t ZqWidget::GetCornerRadius() const { return cornerRadius_; }

void ZqWidget::SetCornerMask(uint8_t mask, bool redraw) {
  // Keeps the low four bits: 0x1F is stored as 0x0F.
  cornerMask_ = mask & 15;
  if (redraw) Invalidate();
}

uint8_t ZqWidget::GetCornerMask() const { return cornerMask_; }

// Refreshes the whole subtree, parent before children, and asks for no redraw itself.
void ZqWidget::ReloadImages() {
  if (image_) ZqImageDB::Instance()->RefreshImage(image_);
  const int32_t count = GetChildCount();
  for (int32_t i = 0; i < count; ++i) {
    if (ZqWidget* child = GetChild(i)) child->ReloadImages();
  }
}

// A missing key yields one shared empty value and inserts nothing, so callers cannot tell it from
// a stored empty one.
const ZqVariant& ZqWidget::GetProperty(uint64_t key) const {
  static const ZqVariant kEmpty;
  const ZqVariant* value = data_->properties->Find(key);
  return value ? *value : kEmpty;
}

void ZqWidget::SetProperty(uint64_t key, const ZqVariant& value) {
  if (ZqVariant* stored = data_->properties->Find(key)) {
    *stored = value;
  } else {
    data_->properties->Insert(key, value);
  }
}
