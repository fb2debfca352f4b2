// The values scene: the large knob at 0, 25, 50 and 100 % (the first
// focused, the last disabled), sliders on both tracks with the four-frame
// thumbs (one path running leftwards, one thumb hovered, one pressed), the
// XY pad, and up-downs drawn from the arrow pictures, bordered and plain.
// Every knob resets to 50 on a double click; the X11 check drags the 50 %
// one (id 75) and double-clicks it.
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/zq_knob_widget.h"
#include "gui/widgets/zq_slider_widget.h"
#include "gui/widgets/zq_up_down_widget.h"
#include "gui/widgets/zq_xy_widget.h"

namespace {

// The art's ids.
constexpr uint32_t kKnobLarge = 1000;
constexpr uint32_t kTrackH = 1010;
constexpr uint32_t kTrackV = 1011;
constexpr uint32_t kThumbH = 1012;
constexpr uint32_t kThumbV = 1013;
constexpr uint32_t kArrowUp = 1070;
constexpr uint32_t kArrowDown = 1071;
constexpr uint32_t kPad = 1090;
constexpr uint32_t kPadThumb = 1091;

// What a check drags.
constexpr int32_t kDragKnobId = 75;

// Looks the picture up by id in the shared image database, so the art has to be loaded before the
// scene is built.
ZqImage* Art(uint32_t id) { return ZqImageDB::Instance()->GetImage(id); }

// Each knob is 48 wide on a pitch of 80, and its caption is 80 wide and starts 16 further left, so
// both share a centre: 50 for the first, 130 for the second.
void Knobs(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 12), 260, "Knobs");
  const int32_t percents[] = {0, 25, 50, 100};
  const char* captions[] = {"0 %, focused", "25 %", "50 %", "100 %, disabled"};
  for (int32_t k = 0; k < 4; ++k) {
    // Only the 50 % knob gets an id of its own; the others share 0 and cannot be told apart by id.
    auto* knob = new ZqKnobWidget(k == 2 ? kDragKnobId : 0, ZqRect::FromSize(26 + k * 80, 38, 48, 48));
    knob->SetImage(Art(kKnobLarge), false);
    knob->SetForegroundColor(kZqGalleryHeading, false);
    // The range goes in before the value, so that the percentages are set on a scale of 0 to 100.
    knob->SetRange(0, 100, false);
    knob->SetValue(percents[k], kZqNotifyProgramValueChange, false);
    // For the knob at 50 this is also its starting value, so a double click after a drag brings it
    // back to the look it was built with.
    knob->SetDoubleClickReset(true, 50);
    backdrop->AddChild(knob, false);
    ZqGalleryCaption(backdrop, ZqRect::FromSize(10 + k * 80, 88, 80, 16), captions[k]);
    if (k == 0) knob->SetFocus(true, false);
    if (k == 3) knob->SetEnabled(false, false);
  }
}

// The origin is where value 0 sits, in the slider's own coordinates, and the sign of pixels gives
// the direction. The slider is returned, already in the tree, so that the caller can set a state
// on it.
ZqSliderWidget* HorizontalSlider(ZqWidget* backdrop, int32_t y, ZqPoint origin, int32_t pixels, int32_t value) {
  auto* slider = new ZqSliderWidget(0, ZqRect::FromSize(16, y, 160, 24), ZqPoint(7, 12), origin, pixels);
  slider->SetImage(Art(kTrackH), false);
  slider->SetImageScaleMode(kZqImageFitted, false);
  // The same anchor as in the constructor, the point of the thumb that sits on the track. Change
  // both together.
  slider->SetThumbImage(Art(kThumbH), ZqPoint(7, 12));
  slider->SetRange(0, 100, false);
  slider->SetValue(value, kZqNotifyProgramValueChange, false);
  backdrop->AddChild(slider, false);
  return slider;
}

void Sliders(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 116), 260, "Sliders");
  // Value 30 puts the thumb at 10 + 0.3 * 140 = 52.
  HorizontalSlider(backdrop, 140, ZqPoint(10, 12), 140, 30);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(176, 144, 70, 16), "30 %");
  // Covers the same stretch from its other end: 150 - 0.3 * 140 = 108.
  HorizontalSlider(backdrop, 172, ZqPoint(150, 12), -140, 30)->SetHover(true);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(176, 176, 70, 16), "leftwards");
  auto* vertical = new ZqSliderWidget(0, ZqRect::FromSize(260, 116, 24, 160), ZqPoint(12, 7), ZqPoint(12, 150), 140);
  // Repeats the constructor's origin and length in order to add the vertical flag. The track runs
  // upwards from y = 150 to 10, so value 70 sits at 150 - 0.7 * 140 = 52.
  vertical->SetTrack(ZqPoint(12, 150), 140, true);
  vertical->SetImage(Art(kTrackV), false);
  vertical->SetImageScaleMode(kZqImageFitted, false);
  vertical->SetThumbImage(Art(kThumbV), ZqPoint(12, 7));
  vertical->SetRange(0, 100, false);
  vertical->SetValue(70, kZqNotifyProgramValueChange, false);
  backdrop->AddChild(vertical, false);
  vertical->SetPressed(true);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(236, 278, 72, 16), "pressed");
}

void Pad(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(340, 12), 200, "XY pad");
  auto* pad = new ZqXYWidget(0);
  pad->SetBounds(ZqRect::FromSize(340, 38, 200, 200), false);
  pad->SetImage(Art(kPad), false);
  pad->SetThumbImage(Art(kPadThumb), -1, ZqPoint(8, 8));
  // The anchor 8, 8 is the middle of the 16 by 16 thumb, so the thumb is centred on the point it
  // marks.
  pad->SetThumbGeometry(ZqPoint(16, 16), ZqPoint(8, 8));
  // The pad keeps a value widget for each axis, and range and value are set on those, not on the
  // pad.
  pad->GetXValueWidget()->SetRange(0, 100, false);
  pad->GetYValueWidget()->SetRange(0, 100, false);
  pad->GetXValueWidget()->SetValue(70, kZqNotifyProgramValueChange, false);
  pad->GetYValueWidget()->SetValue(30, kZqNotifyProgramValueChange, false);
  backdrop->AddChild(pad, false);
  // Fixed text, not read from the pad, so it must be changed along with the two values above.
  ZqGalleryCaption(backdrop, ZqRect::FromSize(340, 240, 200, 16), "x 70 %, y 30 %");
}

void UpDowns(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 212), 220, "Up-downs");
  const ZqColor fill(60, 64, 72);
  const ZqColor pressed(90, 96, 108);
  // Of the three only this one is given pictures. Its height of 32 divides into two equal halves
  // of 16, where the 33 of the others leaves a pixel over.
  auto* pictured = new ZqUpDownWidget(0, ZqRect::FromSize(26, 238, 16, 32), ZqColor(), fill, kZqGalleryInk, pressed,
                                      ZqColor(255, 255, 255));
  pictured->SetButtonImages(Art(kArrowUp), Art(kArrowDown));
  backdrop->AddChild(pictured, false);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(4, 272, 60, 16), "pictures");
  // The first colour is the border. Apart from its place, it is all that sets this one apart from
  // the plain one below, which passes a default colour.
  auto* bordered = new ZqUpDownWidget(0, ZqRect::FromSize(96, 238, 16, 33), kZqGalleryLine, fill, kZqGalleryInk,
                                      pressed, ZqColor(255, 255, 255));
  backdrop->AddChild(bordered, false);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(74, 272, 60, 16), "border");
  auto* plain = new ZqUpDownWidget(0, ZqRect::FromSize(166, 238, 16, 33), ZqColor(), fill, kZqGalleryInk, pressed,
                                   ZqColor(255, 255, 255));
  backdrop->AddChild(plain, false);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(144, 272, 60, 16), "no border");
}

// Sliders and UpDowns share the lower left of the scene: the second slider ends at y = 196, above
// the up-downs' heading at 212, and the vertical slider stands to their right from x = 260.
void BuildValuesScene(ZqRootWidget* root) {
  ZqPanelWidget* backdrop = ZqGalleryBackdrop(root);
  Knobs(backdrop);
  Sliders(backdrop);
  Pad(backdrop);
  UpDowns(backdrop);
}

}  // namespace

// The size has to hold the fixed coordinates above: the pad reaches x = 540, and the "pressed"
// caption y = 294.
ZQ_GALLERY_SCENE("values", 560, 300, BuildValuesScene);
