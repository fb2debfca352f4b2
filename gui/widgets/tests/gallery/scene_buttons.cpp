// The buttons scene: toggle strips of every length in every state, the
// push-button strip, icon placements, state-style buttons without images,
// and a focused radio group. The group holds the window's focus, so the
// other focused looks are shown as the strip frames the focus picks.
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

namespace {

// The art's ids.
constexpr uint32_t kPushStrip = 1020;
constexpr uint32_t kToggleStrips[] = {1030, 1031, 1032, 1033, 1034};
constexpr int32_t kToggleFrames[] = {2, 3, 4, 6, 8};
constexpr uint32_t kIconCircle = 1100;

// What a check clicks: a plain labelled push button.
constexpr int32_t kClickTargetId = 72;

// One frame of a strip, as the focus would pick it.
class StripFrame : public ZqWidget {
 public:
  StripFrame(const ZqRect& rect, ZqImage* strip, int32_t frame)
      : ZqWidget(0, rect, ZqColor(), strip), frame_(frame) {}
  void Draw(ZqDrawContext& context, const ZqRect&) override { context.DrawImageAt(image_, ZqPoint(), frame_, 1.0f); }

 private:
  int32_t frame_;
};

ZqImage* Art(uint32_t id) { return ZqImageDB::Instance()->GetImage(id); }

void Strips(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 12), 300, "Strips");
  const char* columns[] = {"off", "on", "pressed", "pressed on", "focused", "focused on", "hovered", "hovered on"};
  for (int32_t c = 0; c < 8; ++c) ZqGalleryCaption(backdrop, ZqRect::FromSize(64 + c * 60, 30, 60, 16), columns[c]);
  for (int32_t row = 0; row < 5; ++row) {
    const int32_t y = 48 + row * 34;
    const int32_t n = kToggleFrames[row];
    ZqGalleryCaption(backdrop, ZqRect::FromSize(10, y, 60, 28), (std::to_string(n) + " frames").c_str());
    ZqImage* strip = Art(kToggleStrips[row]);
    for (int32_t c = 0; c < 8; ++c) {
      const ZqRect cell = ZqRect::FromSize(74 + c * 60, y, 40, 28);
      const bool on = c % 2 == 1;
      if (c / 2 == 2) {
        // Only strips of six frames and more have focused frames.
        backdrop->AddChild(new StripFrame(cell, strip, n > 5 ? 4 + (on ? 1 : 0) : (on ? 1 : 0)), false);
        continue;
      }
      auto* toggle = new ZqToggleWidget(0, cell, strip);
      toggle->SetValue(on ? 1 : 0, 0, false);
      backdrop->AddChild(toggle, false);
      if (c / 2 == 1) toggle->SetPressed(true);
      if (c / 2 == 3) toggle->SetHover(true);
    }
  }
  const int32_t y = 222;
  ZqGalleryCaption(backdrop, ZqRect::FromSize(10, y, 60, 28), "push");
  ZqImage* push = Art(kPushStrip);
  const char* looks[] = {"plain", "pressed", "focused", "hovered"};
  for (int32_t c = 0; c < 4; ++c) {
    const ZqRect cell = ZqRect::FromSize(74 + c * 120, y, 96, 28);
    if (c == 2) {
      backdrop->AddChild(new StripFrame(cell, push, 2), false);
      ZqGalleryCaption(backdrop, cell, looks[c]);
    } else {
      auto* button = new ZqPushButtonWidget(0, cell, ZqColor(), looks[c], ZqGallerySans(), 12, kZqGalleryInk);
      button->SetImage(push, false);
      backdrop->AddChild(button, false);
      if (c == 1) button->SetPressed(true);
      if (c == 3) button->SetHover(true);
    }
  }
}

void Icons(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 262), 400, "Icon placements 0, 1, 2, 3, 4, -1");
  const int32_t placements[] = {0, 1, 2, 3, 4, -1};
  for (int32_t k = 0; k < 6; ++k) {
    auto* button = new ZqPushButtonWidget(0, ZqRect::FromSize(16 + k * 92, 286, 86, 48), kZqGalleryCell, "Gain",
                                          ZqGallerySans(), 12, kZqGalleryInk);
    button->SetBorderColor(kZqGalleryLine, false);
    button->SetIcon(Art(kIconCircle), 0, false);
    button->SetIconRect(ZqRect(2, 2, 18, 18), 1);
    button->SetIconPlacement(placements[k], 4);
    backdrop->AddChild(button, false);
  }
}

void Styled(ZqPushButtonWidget* button) {
  button->SetBorderColor(kZqGalleryLine, false);
  button->SetActiveState(ZqFill(kZqGalleryHeading), ZqColor(20, 20, 24), ZqColor(250, 220, 150), false);
  button->SetHiliteState(ZqFill(ZqColor(72, 78, 88)), ZqColor(255, 255, 255), kZqGalleryHeading, false);
}

void Styles(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 346), 400, "State styles, no images");
  const char* names[] = {"plain", "pressed", "hovered", "disabled"};
  for (int32_t k = 0; k < 4; ++k) {
    auto* button = new ZqPushButtonWidget(k == 0 ? kClickTargetId : 0, ZqRect::FromSize(16 + k * 92, 370, 86, 28),
                                          kZqGalleryCell, names[k], ZqGallerySans(), 12, kZqGalleryInk);
    Styled(button);
    backdrop->AddChild(button, false);
    if (k == 1) button->SetPressed(true);
    if (k == 2) button->SetHover(true);
    if (k == 3) button->SetEnabled(false, false);
  }
  const char* toggles[] = {"off", "on", "hovered on"};
  for (int32_t k = 0; k < 3; ++k) {
    auto* toggle = new ZqToggleWidget(0, ZqRect::FromSize(392 + k * 92, 370, 86, 28), nullptr);
    toggle->Label().SetTextSize(12, false);
    toggle->SetFillColor(kZqGalleryCell, false);
    toggle->SetBorderColor(kZqGalleryLine, false);
    toggle->Label().SetFont(ZqGallerySans(), false);
    toggle->Label().SetColor(kZqGalleryInk, false);
    toggle->Label().SetText(toggles[k], false);
    toggle->SetActiveState(ZqFill(kZqGalleryHeading), ZqColor(20, 20, 24), ZqColor(), false);
    toggle->SetHiliteState(ZqFill(ZqColor()), ZqColor(), ZqColor(255, 255, 255), false);
    toggle->SetValue(k > 0 ? 1 : 0, 0, false);
    backdrop->AddChild(toggle, false);
    if (k == 2) toggle->SetHover(true);
  }
}

void RadioGroup(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 410), 400, "Radio group, focused");
  auto* group = new ZqRadioWidget(0, ZqRect::FromSize(16, 434, 3 * 92, 36), kZqGalleryCell);
  backdrop->AddChild(group, false);
  const char* names[] = {"Clean", "Crunch", "Lead"};
  for (int32_t k = 0; k < 3; ++k) {
    auto* button = new ZqRadioButtonWidget(0, ZqRect::FromSize(4 + k * 92, 4, 84, 28), Art(kToggleStrips[3]));
    button->SetImageScaleMode(kZqImageStretched, false);
    button->Label().SetFont(ZqGallerySans(), false);
    button->Label().SetColor(ZqColor(250, 250, 250), false);
    button->Label().SetText(names[k], false);
    group->AddButton(button);
  }
  group->SetValue(1, 0, false);
  group->SetFocus(true, false);
}

void BuildButtonsScene(ZqRootWidget* root) {
  ZqPanelWidget* backdrop = ZqGalleryBackdrop(root);
  Strips(backdrop);
  Icons(backdrop);
  Styles(backdrop);
  RadioGroup(backdrop);
}

}  // namespace

ZQ_GALLERY_SCENE("buttons", 680, 486, BuildButtonsScene);
