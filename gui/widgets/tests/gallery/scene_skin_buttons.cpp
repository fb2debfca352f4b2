// The buttons scene again, loaded from a skin (skins/skin-buttons.xml)
// through the skin engine, to draw exactly what the code-built scene does.
// The gallery's delegate makes the headings, captions and single strip
// frames the skin places as custom widgets; pressed, hovered, on and
// focused looks are a user's doing, so they are set after the load.
#include <string>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/skin/testing/test_xml_engine.h"
#include "gui/toolkit/skin/zq_skin_load.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

namespace {

// The custom widgets' ids: headings, captions and strip frames, numbered
// in the skin's order.
constexpr int32_t kHeadings = 0x100;
constexpr int32_t kCaptions = 0x200;
constexpr int32_t kFrames = 0x300;

const char* const kHeadingTexts[] = {"Strips", "Icon placements 0, 1, 2, 3, 4, -1", "State styles, no images",
                                     "Radio group, focused"};
const char* const kCaptionTexts[] = {"off",      "on",       "pressed",  "pressed on", "focused",  "focused on",
                                     "hovered",  "hovered on", "2 frames", "3 frames",   "4 frames", "6 frames",
                                     "8 frames", "push",     "focused"};
// Per strip row the focused frames, off then on, then the push strip's.
const int32_t kFrameIndexes[] = {0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 2};

// One frame of the widget's strip, as the focus would pick it.
class StripFrame : public ZqWidget {
 public:
  StripFrame(int32_t id, int32_t frame) : ZqWidget(id, ZqRect(0, 0, 1, 1), ZqColor(), nullptr), frame_(frame) {}
  void Draw(ZqDrawContext& context, const ZqRect&) override { context.DrawImageAt(image_, ZqPoint(), frame_, 1.0f); }

 private:
  int32_t frame_;
};

template <size_t N>
bool InTable(int32_t id, int32_t base, const char* const (&)[N]) {
  return id >= base && id < base + static_cast<int32_t>(N);
}

class GalleryDelegate : public ZqS_WidgetCreateDelegate {
 public:
  ZqWidget* CreateCustom(int32_t id, int32_t) override {
    if (InTable(id, kHeadings, kHeadingTexts)) {
      ZqFont font = ZqGalleryDejaVu();
      font.weight = kZqWeightBold;
      auto* heading = new ZqTextWidget(id, ZqRect(0, 0, 1, 1), font, 13, kZqGalleryHeading, ZqColor());
      heading->SetText(kHeadingTexts[id - kHeadings], false);
      return heading;
    }
    if (InTable(id, kCaptions, kCaptionTexts)) {
      auto* caption = new ZqTextWidget(id, ZqRect(0, 0, 1, 1), ZqGallerySans(), 11, kZqGalleryInk, ZqColor());
      caption->SetAlignment(kZqTextCenter | kZqTextMiddle);
      caption->SetText(kCaptionTexts[id - kCaptions], false);
      return caption;
    }
    const int32_t frame = id - kFrames;
    if (frame >= 0 && frame < static_cast<int32_t>(sizeof kFrameIndexes / sizeof kFrameIndexes[0]))
      return new StripFrame(id, kFrameIndexes[frame]);
    return nullptr;
  }
};

template <class T>
T* Find(ZqRootWidget* root, int32_t id) {
  return dynamic_cast<T*>(root->FindWidgetById(id));
}

void BuildSkinButtonsScene(ZqRootWidget* root) {
  ZqTestXmlEngine engine;
  GalleryDelegate delegate;
  ZqWidget* first = nullptr;
  const std::string path = std::string(IW_GALLERY_PANELS_DIR) + "/skin-buttons.xml";
  if (ZqS_LoadSkin(&engine, path.c_str(), &delegate, root, true, &first) != 0 || !first) return;
  for (int32_t row = 0; row < 5; ++row) {
    for (int32_t c = 0; c < 8; ++c) {
      auto* toggle = Find<ZqToggleWidget>(root, 0x1000 + row * 8 + c);
      if (!toggle) continue;
      toggle->SetValue(c % 2, 0, false);
      if (c / 2 == 1) toggle->SetPressed(true);
      if (c / 2 == 3) toggle->SetHover(true);
    }
  }
  if (auto* pressed = Find<ZqPushButtonWidget>(root, 0x2001)) pressed->SetPressed(true);
  if (auto* hovered = Find<ZqPushButtonWidget>(root, 0x2003)) hovered->SetHover(true);
  if (auto* pressed = Find<ZqPushButtonWidget>(root, 0x4001)) pressed->SetPressed(true);
  if (auto* hovered = Find<ZqPushButtonWidget>(root, 0x4002)) hovered->SetHover(true);
  for (int32_t k = 0; k < 3; ++k) {
    auto* toggle = Find<ZqToggleWidget>(root, 0x5000 + k);
    if (!toggle) continue;
    toggle->SetValue(k > 0 ? 1 : 0, 0, false);
    if (k == 2) toggle->SetHover(true);
  }
  if (auto* group = Find<ZqRadioWidget>(root, 0x6000)) {
    group->SetValue(1, 0, false);
    group->SetFocus(true, false);
  }
}

}  // namespace

ZQ_GALLERY_SCENE("skin-buttons", 680, 486, BuildSkinButtonsScene);
