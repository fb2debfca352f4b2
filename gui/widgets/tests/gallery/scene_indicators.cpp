// The indicators scene: image widgets on the LED strips (off and on, and a
// disabled one at half opacity), stretched and fitted frames, and status
// bars at 0, 50 and 100 % in a colour, with a tiled meter image, and one
// over the whole widget.
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_status_bar_widget.h"

namespace {

constexpr uint32_t kLedGreen = 1040;
constexpr uint32_t kLedRed = 1041;
constexpr uint32_t kMeterFill = 1080;

ZqImage* Art(uint32_t id) { return ZqImageDB::Instance()->GetImage(id); }

void Leds(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 12), 300, "Image widgets");
  const char* names[] = {"off", "on", "disabled"};
  const uint32_t strips[] = {kLedGreen, kLedRed};
  for (int32_t row = 0; row < 2; ++row) {
    for (int32_t c = 0; c < 3; ++c) {
      const int32_t x = 16 + c * 90;
      const int32_t y = 40 + row * 26;
      auto* led = new ZqImageWidget(0, ZqRect::FromSize(x, y, 14, 14), 1.0f, kZqImageNatural);
      led->SetImage(Art(strips[row]), false);
      led->SetValue(c == 0 ? 0 : 1, 0, false);
      backdrop->AddChild(led, false);
      if (c == 2) led->SetEnabled(false, false);
      if (row == 0) ZqGalleryLabel(backdrop, ZqRect::FromSize(x + 18, 36, 66, 22), names[c], kZqTextLeft | kZqTextMiddle);
    }
  }
  auto* stretched = new ZqImageWidget(0, ZqRect::FromSize(290, 36, 56, 28), 1.0f, kZqImageStretched);
  stretched->SetImage(Art(kLedRed), false);
  stretched->SetValue(1, 0, false);
  backdrop->AddChild(stretched, false);
  auto* fitted = new ZqImageWidget(0, ZqRect::FromSize(356, 36, 56, 28), 1.0f, kZqImageFitted);
  fitted->SetImage(Art(kLedGreen), false);
  fitted->SetValue(1, 0, false);
  backdrop->AddChild(fitted, false);
}

ZqStatusBarWidget* Bar(ZqWidget* backdrop, int32_t y, int32_t value) {
  auto* bar = new ZqStatusBarWidget(0);
  bar->SetBounds(ZqRect::FromSize(16, y, 200, 14), false);
  bar->SetFillColor(kZqGalleryCell, false);
  bar->SetBarRect(ZqRect(2, 2, 198, 12));
  bar->SetRange(0, 100, false);
  bar->SetValue(value, 0, false);
  backdrop->AddChild(bar, false);
  return bar;
}

void Bars(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 100), 300, "Status bars: 0, 50, 100 %, tiled");
  const int32_t values[] = {0, 50, 100};
  for (int32_t k = 0; k < 3; ++k) Bar(backdrop, 126 + k * 22, values[k])->SetBarColor(kZqGalleryHeading);
  Bar(backdrop, 192, 70)->SetBarImage(Art(kMeterFill), true);
  auto* whole = Bar(backdrop, 214, 35);
  whole->SetBarRect(ZqRect());
  whole->SetBarColor(ZqColor(90, 170, 110));
}

void BuildIndicatorsScene(ZqRootWidget* root) {
  ZqPanelWidget* backdrop = ZqGalleryBackdrop(root);
  Leds(backdrop);
  Bars(backdrop);
}

}  // namespace

ZQ_GALLERY_SCENE("indicators", 430, 240, BuildIndicatorsScene);
