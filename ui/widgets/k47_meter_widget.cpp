/*
 * Lays out the wells and an optional label strip side by side and switches how many wells show.
 * The wells are built once, in the constructor; SetChannelCount then only shows or hides them,
 * widens the first for a single channel and hands the bars the matching picture. The widget holds
 * its own references to both pictures, since the one not in use must be at hand for the next
 * switch.
 */
#include "ui/widgets/k47_meter_widget.h"

#include <algorithm>

#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "ui/widgets/k47_meter_element.h"
#include "ui/widgets/k47_meter_labels.h"
#include "ui/widgets/k47_meter_well.h"
#include "ui/widgets/k47_product_colors.h"

namespace {

// The new image is referenced before the old one is released, so passing the image already held
// cannot free it in between. A null image just empties the slot.
void Retain(ZqImage** slot, ZqImage* image) {
  if (image) image->AddRef();
  if (*slot) (*slot)->Release();
  *slot = image;
}

// Stretched along the meter by the layout; the place across it stays.
void StretchAlong(ZqWidget* widget, bool vertical) {
  widget->SetLayoutValue(vertical ? ZqLayout::kTopMargin : ZqLayout::kLeftMargin, 0, false);
  widget->SetLayoutValue(vertical ? ZqLayout::kBottomMargin : ZqLayout::kRightMargin, 0, false);
}

}  // namespace

K47MeterWidget::K47MeterWidget(int32_t id, const K47MeterConfig& config, uint32_t channelCount)
    : ZqPanelWidget(id, ZqRect(), ZqColor(0, 0, 0, 0)),
      vertical_((config.flags & kK47MeterVertical) != 0),
      thickness_(config.wellThickness),
      gap_(config.wellGap),
      channelCount_(std::clamp<uint32_t>(channelCount, 1, kMaxChannels)),
      shownChannels_(channelCount_) {
  disabledColor = kK47DisabledVeil;
  const int32_t strip = std::max(config.labelStripSize, 0);
  const bool labelsAfter = (config.flags & kK47MeterLabelsAfter) != 0;
  // Each well counts with one gap: two wells of 5 with a gap of 1 take 12, and a strip of 9 makes
  // the meter 21 across.
  const int32_t wells = static_cast<int32_t>(channelCount_) * (thickness_ + gap_);
  wellOffset_ = labelsAfter || strip == 0 ? 0 : strip + gap_;
  const int32_t across = strip + wells;
  SetBounds(vertical_ ? ZqRect(0, 0, across, 100) : ZqRect(0, 0, 100, across), false);

  for (uint32_t i = 0; i < channelCount_; ++i) {
    wells_[i] = new K47MeterWell(static_cast<int32_t>(i), config);
    // WellRect reads the meter's own size, so the bounds set above have to come first.
    wells_[i]->SetBounds(WellRect(i, 1), false);
    StretchAlong(wells_[i], vertical_);
    AddChild(wells_[i], false);
  }
  if (strip > 0) {
    labels_ = new K47MeterLabels(config);
    const int32_t start = labelsAfter ? wells : 0;
    labels_->SetBounds(
        vertical_ ? ZqRect(start, 0, start + strip, 100) : ZqRect(0, start, 100, start + strip + 4), false);
    StretchAlong(labels_, vertical_);
    AddChild(labels_, false);
  }
}

K47MeterWidget::~K47MeterWidget() {
  Retain(&stereoImage_, nullptr);
  Retain(&monoImage_, nullptr);
}

void K47MeterWidget::ReloadImages() {
  // Refreshed here because a picture not in use at the moment hangs on no well.
  if (stereoImage_) ZqImageDB::Instance()->RefreshImage(stereoImage_);
  if (monoImage_) ZqImageDB::Instance()->RefreshImage(monoImage_);
  ZqPanelWidget::ReloadImages();
}

ZqRect K47MeterWidget::WellRect(uint32_t index, uint32_t span) const {
  const int32_t start = wellOffset_ + static_cast<int32_t>(index) * (thickness_ + gap_);
  // The gap after the last well is taken off: from offset 0, a span of 1 covers 0 to 5 and a span
  // of 2 covers 0 to 11.
  const int32_t end = start + static_cast<int32_t>(span) * (thickness_ + gap_) - gap_;
  const ZqRect s = GetSizeRect();
  return vertical_ ? ZqRect(start, 0, end, s.bottom) : ZqRect(0, start, s.right, end);
}

ZqImage* K47MeterWidget::ImageForShown() const {
  return stereoImage_ && monoImage_ && shownChannels_ == 1 ? monoImage_ : stereoImage_;
}

void K47MeterWidget::SetChannelCount(uint32_t n) {
  // A count beyond the wells (or a record's garbage) shows them all.
  n = std::min(n, channelCount_);
  // Unchanged: what shows is already right, and the meter is fed every
  // 10 ms, so nothing is redrawn for it.
  if (n == shownChannels_) return;
  shownChannels_ = n;
  for (uint32_t i = 0; i < channelCount_; ++i) wells_[i]->SetVisible(i < n, false);
  K47MeterWell* first = wells_[0];
  if (n == 1) {
    // The well is handed back its own bar colour, so only the picture changes.
    first->SetBarImage(monoImage_ ? monoImage_ : stereoImage_, first->GetElement()->GetBarColor());
    first->SetBounds(WellRect(0, channelCount_ >= 2 ? 2 : 1), false);
  } else {
    for (uint32_t i = 0; i < n; ++i)
      wells_[i]->SetBarImage(stereoImage_, wells_[i]->GetElement()->GetBarColor());
    first->SetBounds(WellRect(0, 1), false);
  }
  Invalidate();
}

void K47MeterWidget::SetChannelLevel(uint32_t index, float dB, bool clip) {
  // Checked against the wells built, not those shown, so a hidden well still takes levels.
  if (index >= channelCount_) return;
  wells_[index]->SetLevel(dB, clip);
}

void K47MeterWidget::SetBarImages(ZqImage* stereo, ZqImage* mono, ZqColor fallback) {
  // Both slots are filled before ImageForShown, which reads them.
  Retain(&stereoImage_, stereo);
  Retain(&monoImage_, mono);
  ZqImage* image = ImageForShown();
  for (uint32_t i = 0; i < channelCount_; ++i) wells_[i]->SetBarImage(image, fallback);
  Invalidate();
}
