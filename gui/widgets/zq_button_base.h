// What the push button and the toggle share: the label with its optional
// icon beside, above or below it, the pressed and hover state styles, the
// disabled opacity, and the drawing of the face (a frame of the widget's
// strip, or the fill and border with a state style applied) and of the
// label and icon.
#pragma once

#include "gui/toolkit/core/zq_widget.h"
#include "gui/widgets/zq_state_style.h"
#include "gui/widgets/zq_text_item.h"

class ZqButtonBase : public ZqWidget {
 public:
  ~ZqButtonBase() override;

  // An image is the whole picture: no border over it.
  bool HasBorder() const override;
  // As the widget's rules, and only while enabled or not dimmed.
  bool IsOpaque() const override;
  // The icon, then the base.
  void ReloadImages() override;

  void SetActiveState(const ZqFill& fill, ZqColor textColor, ZqColor borderColor, bool redraw);
  void SetHiliteState(const ZqFill& fill, ZqColor textColor, ZqColor borderColor, bool redraw);
  const ZqStateStyle& GetActiveState() const { return activeState_; }
  const ZqStateStyle& GetHiliteState() const { return hiliteState_; }
  // Retains image; frame -1 follows the state.
  void SetIcon(ZqImage* image, int32_t frame, bool redraw);
  ZqImage* GetIcon() const { return icon_; }
  // An empty rectangle takes the icon's frame size; scaleMode 0 unscaled,
  // 1 stretched, 2 fitted keeping the aspect ratio.
  void SetIconRect(const ZqRect& rect, int32_t scaleMode);
  const ZqRect& GetIconRect() const { return iconRect_; }
  // 0 apart from the label, 1 above, 2 right, 3 below, 4 or -1 left.
  void SetIconPlacement(int32_t placement, int32_t gap);
  void SetIconOffset(ZqPoint offset) { iconOffset_ = offset; }
  void SetPressedOffset(ZqPoint offset) { pressedOffset_ = offset; }
  ZqPoint GetPressedOffset() const { return pressedOffset_; }
  // Held to 0..1.
  void SetDisabledOpacity(float opacity);
  float GetDisabledOpacity() const { return disabledOpacity_; }
  void Refresh(bool redraw);

  ZqTextItem& Label() { return label_; }
  const ZqTextItem& Label() const { return label_; }
  bool IsPressed() const { return pressed_ != 0; }
  bool IsHovered() const { return hover_ != 0; }

 protected:
  ZqButtonBase(int32_t id, const ZqRect& rect, ZqColor fill, ZqImage* image, uint8_t labelAlignment,
               ZqPoint pressedOffset);
  // The shared settings of another button of either family.
  void CopyButtonFrom(const ZqButtonBase& source);
  // The frames of the widget image's strip; 0 without one.
  int32_t StripFrames() const;
  // The frames of the icon's strip; 0 without one.
  int32_t IconFrames() const;
  // The widget and its parent enabled in the tree: what hover needs.
  bool HoverAllowed() const;
  // The strip's frame, or the fill and border with the styles applied in
  // order (null skips), then the focus frame when asked.
  void DrawFace(ZqDrawContext& context, const ZqRect& clip, int32_t frame, const ZqStateStyle* first,
                const ZqStateStyle* second, bool focusFrame);
  // active: the active style's text colour; hovered: the hilite style's;
  // shifted: the content moves by the pressed offset.
  void DrawLabelAndIcon(ZqDrawContext& context, bool active, bool hovered, bool shifted, int32_t iconFrame);

  uint8_t pressed_ = 0;
  uint8_t hover_ = 0;
  ZqTextItem label_;
  ZqStateStyle activeState_;
  ZqPoint pressedOffset_;
  ZqStateStyle hiliteState_;
  float disabledOpacity_ = 0.5f;
  int32_t iconPlacement_ = -1;
  int32_t iconGap_ = 4;
  ZqImage* icon_ = nullptr;
  ZqRect iconRect_;
  int32_t iconScaleMode_ = 0;
  int32_t iconFrame_ = -1;
  ZqPoint iconOffset_;

 private:
  void DrawImageFrame(ZqDrawContext& context, ZqImage* image, const ZqRect& box, int32_t scaleMode, int32_t frame,
                      float opacity);
};
