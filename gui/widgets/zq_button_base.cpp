/*
 * Holds what buttons have in common, the label, an icon, the styles for two states and the
 * disabled opacity, and draws them. DrawFace paints the image or the filled background, and
 * DrawLabelAndIcon puts text and icon on it; both are told the state and frame by their caller.
 * While drawing, the state's colours are written into the ordinary members and the old values put
 * back at the end, so neither method may return early in between.
 */
#include "gui/widgets/zq_button_base.h"

#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_fit_rect.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_align_rect.h"
#include "gui/widgets/zq_icon_label_layout.h"
#include "gui/widgets/zq_state_frame.h"

namespace {

// The block's start on one axis by an alignment value (0 start, 1 centre,
// 2 end). Centring measures from 0, not from the shifted start, so a
// centred block stays put while the content moves by the pressed offset.
int32_t BlockStart(int32_t mode, int32_t start, int32_t end, int32_t size) {
  // A block of 40 in a width of 100, pressed by 2 (start 2, end 102): mode 0 gives 2, mode 2 gives
  // 62, but mode 1 gives 30, the same as unpressed.
  switch (mode) {
    case 1:
      return (end - start - size) / 2;
    case 2:
      return end - size;
    default:
      return start;
  }
}

}  // namespace

ZqButtonBase::ZqButtonBase(int32_t id, const ZqRect& rect, ZqColor fill, ZqImage* image, uint8_t labelAlignment,
                           ZqPoint pressedOffset)
    : ZqWidget(id, rect, fill, image),
      label_(this, "", ZqFont(), 12, ZqColor(0, 0, 0), labelAlignment),
      pressedOffset_(pressedOffset) {}

ZqButtonBase::~ZqButtonBase() {
  label_.FreeText();
  if (icon_) icon_->Release();
}

bool ZqButtonBase::HasBorder() const { return !image_ && ZqWidget::HasBorder(); }

bool ZqButtonBase::IsOpaque() const {
  // A disabled button fades when its opacity is below 1, so what lies behind can show through and
  // it may not count as opaque.
  const bool shown = IsEffectivelyEnabled() || disabledOpacity_ >= 1.0f;
  if (image_) return !image_->HasAlpha() && shown;
  return ZqWidget::IsOpaque() && shown;
}

void ZqButtonBase::ReloadImages() {
  // The icon belongs to this class, so the base class cannot refresh it.
  if (icon_) ZqImageDB::Instance()->RefreshImage(icon_);
  ZqWidget::ReloadImages();
}

// In both state styles a fill that does not show, or a colour with alpha 0, means no change from
// the normal look.
void ZqButtonBase::SetActiveState(const ZqFill& fill, ZqColor textColor, ZqColor borderColor, bool redraw) {
  activeState_ = {fill, textColor, borderColor};
  Refresh(redraw);
}

void ZqButtonBase::SetHiliteState(const ZqFill& fill, ZqColor textColor, ZqColor borderColor, bool redraw) {
  hiliteState_ = {fill, textColor, borderColor};
  Refresh(redraw);
}

void ZqButtonBase::SetIcon(ZqImage* image, int32_t frame, bool redraw) {
  // Taken before the old one is released: if the same image is set again and this is its last
  // reference, the reverse order would destroy it. Null removes the icon.
  if (image) image->AddRef();
  if (icon_) icon_->Release();
  icon_ = image;
  iconFrame_ = frame;
  Refresh(redraw);
}

// An empty rect still gives the icon's position; its size then comes from the image frame. Neither
// this nor SetIconPlacement asks for a redraw.
void ZqButtonBase::SetIconRect(const ZqRect& rect, int32_t scaleMode) {
  iconRect_ = rect;
  iconScaleMode_ = scaleMode;
}

void ZqButtonBase::SetIconPlacement(int32_t placement, int32_t gap) {
  iconPlacement_ = placement;
  iconGap_ = gap;
}

void ZqButtonBase::SetDisabledOpacity(float opacity) {
  // Written as a negated test so that NaN, for which each comparison is false, also becomes 0.
  disabledOpacity_ = !(opacity > 0) ? 0.0f : (opacity > 1 ? 1.0f : opacity);
}

void ZqButtonBase::Refresh(bool redraw) {
  if (redraw) Invalidate();
}

void ZqButtonBase::CopyButtonFrom(const ZqButtonBase& source) {
  label_.CopyFrom(source.label_, this);
  activeState_ = source.activeState_;
  hiliteState_ = source.hiliteState_;
  pressedOffset_ = source.pressedOffset_;
  disabledOpacity_ = source.disabledOpacity_;
  iconPlacement_ = source.iconPlacement_;
  iconGap_ = source.iconGap_;
  // Goes through SetIcon so that this button gets a reference of its own, which its destructor can
  // release independently of the source.
  SetIcon(source.icon_, source.iconFrame_, false);
  iconRect_ = source.iconRect_;
  iconScaleMode_ = source.iconScaleMode_;
  iconOffset_ = source.iconOffset_;
  imageFrame_ = source.imageFrame_;
}

int32_t ZqButtonBase::StripFrames() const { return image_ ? static_cast<int32_t>(image_->FrameCount()) : 0; }

int32_t ZqButtonBase::IconFrames() const { return icon_ ? static_cast<int32_t>(icon_->FrameCount()) : 0; }

bool ZqButtonBase::HoverAllowed() const { return ZqHoverAllowed(*this); }

// Mode 0 draws at the box's top left corner and ignores its size, 1 fills the box, 2 uses the
// rectangle fitted into it; any other mode draws nothing.
void ZqButtonBase::DrawImageFrame(ZqDrawContext& context, ZqImage* image, const ZqRect& box, int32_t scaleMode,
                                  int32_t frame, float opacity) {
  switch (scaleMode) {
    case 0:
      context.DrawImageAt(image, box.TopLeft(), frame, opacity);
      break;
    case 1:
      context.DrawImage(image, box, frame, opacity);
      break;
    case 2:
      context.DrawImage(image, ZqFitRectToSize(box, image->FrameSize()), frame, opacity);
      break;
    default:
      break;
  }
}

void ZqButtonBase::DrawFace(ZqDrawContext& context, const ZqRect& clip, int32_t frame, const ZqStateStyle* first,
                            const ZqStateStyle* second, bool focusFrame) {
  if (image_) {
    const float opacity = IsEffectivelyEnabled() ? 1.0f : disabledOpacity_;
    DrawImageFrame(context, image_, GetSizeRect(), imageScaleMode_, frame, opacity);
  } else {
    const ZqFill fill = fill_;
    const ZqColor border = borderColor_;
    // The second style is applied over the first, part by part: a first style with just a fill and
    // a second with just a border colour show together, and where both set the same part the
    // second wins.
    for (const ZqStateStyle* style : {first, second}) {
      if (!style) continue;
      if (ZqFillShows(style->fill)) fill_ = style->fill;
      if (style->borderColor.a != 0) borderColor_ = style->borderColor;
    }
    // HasBorder is asked while the state's border colour is in place.
    DrawBackground(context, HasBorder(), clip);
    fill_ = fill;
    borderColor_ = border;
  }
  // Drawn last, so the face cannot cover it.
  if (focusFrame) context.DrawRect(GetContentRect(), foregroundColor_, 0);
}

void ZqButtonBase::DrawLabelAndIcon(ZqDrawContext& context, bool active, bool hovered, bool shifted,
                                    int32_t iconFrame) {
  const ZqColor color = label_.GetColor();
  const uint8_t alignment = label_.GetAlignment();
  const ZqPoint offsets = label_.GetOffsets();
  // Active goes before hovered, but an active style without a text colour lets the hover colour
  // through.
  if (active && activeState_.textColor.a != 0) {
    label_.SetColor(activeState_.textColor, false);
  } else if (hovered && hiliteState_.textColor.a != 0) {
    label_.SetColor(hiliteState_.textColor, false);
  }
  const bool enabled = IsEffectivelyEnabled();
  const ZqRect local = GetSizeRect();
  ZqRect content = local;
  // Only content moves with the press; local stays put for what must not move.
  if (shifted) content.Offset(pressedOffset_);
  const char* text = label_.GetText();
  const bool hasText = text && *text;

  ZqRect iconBox;
  if (!icon_) {
    label_.Draw(context, content, enabled);
  } else {
    const ZqPoint iconSize = iconRect_.IsEmpty() ? icon_->FrameSize() : iconRect_.Size();
    iconBox = ZqRect::FromSize(iconRect_.left, iconRect_.top, iconSize.x, iconSize.y);
    // Here icon and text do not affect each other: the icon keeps its own rectangle. An icon
    // without text but with a placement is centred in the button instead and does not move when
    // pressed.
    if (!hasText || iconPlacement_ == 0) {
      if (!hasText && iconPlacement_ != 0) {
        iconBox = ZqAlignRect(local, 0x11, iconBox);
      } else if (shifted) {
        iconBox.Offset(pressedOffset_);
      }
      if (hasText) label_.Draw(context, content, enabled);
    } else {
      // The label is measured first, as the arrangement needs its size and descent to set the icon
      // beside it.
      const ZqPoint labelSize = label_.Measure(context, content);
      int32_t descent = 0;
      label_.GetFontMetrics(context, nullptr, &descent);
      ZqIconLabelBoxes boxes =
          ZqArrangeIconAndLabel(iconPlacement_, iconGap_, iconSize, labelSize, descent, alignment);
      // Icon and label are aligned as one block. One shift moves both boxes, which keeps the gap
      // between them, and it includes the label's own offsets.
      const ZqRect block = boxes.icon.Union(boxes.label);
      const int32_t x =
          BlockStart(alignment & kZqTextHorizontalMask, content.left, content.right, block.Width());
      const int32_t y =
          BlockStart((alignment & kZqTextVerticalMask) >> 4, content.top, content.bottom, block.Height());
      const ZqPoint shift(x - block.left + offsets.x, y - block.top + offsets.y);
      boxes.icon.Offset(shift);
      boxes.label.Offset(shift);
      iconBox = boxes.icon;
      const bool arranged = (iconPlacement_ >= 1 && iconPlacement_ <= 4) || iconPlacement_ == -1;
      if (arranged) {
        // The offsets moved the boxes already.
        label_.SetOffsets(0, 0);
        label_.SetAlignment(boxes.labelAlignment, false);
      }
      if (!boxes.label.IsEmpty()) label_.Draw(context, boxes.label, enabled);
    }
    // Applied after the placement, so it moves the icon in each of the cases above and never the
    // label.
    iconBox.Offset(iconOffset_);
  }
  if (icon_ && !iconBox.IsEmpty()) {
    DrawImageFrame(context, icon_, iconBox, iconScaleMode_, iconFrame, enabled ? 1.0f : disabledOpacity_);
  }
  // Puts back what this draw changed; otherwise the next one would start from the state's colour,
  // the arranged alignment and offsets of 0.
  label_.SetColor(color, false);
  label_.SetAlignment(alignment, false);
  label_.SetOffsets(offsets.x, offsets.y);
}
