// The fields scene: a text field showing its placeholder, a masked field
// holding a secret, one focused field, number fields with their up-down
// buttons on the right and on the left, bordered and plain, and closed
// text menus (one with an up-down). The X11 check wheels and drags the
// first number field (id 81). The fields_open scene has a text menu open.
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "gui/widgets/zq_text_edit_widget.h"
#include "gui/widgets/zq_text_menu_widget.h"
#include "gui/widgets/zq_up_down_widget.h"

namespace {

// What the check wheels and drags.
constexpr int32_t kWheelFieldId = 81;

template <typename Field>
Field* AddField(ZqWidget* backdrop, int32_t id, const ZqRect& rect) {
  auto* field = new Field(id, rect, ZqGallerySans(), 12, kZqGalleryInk, kZqGalleryCell);
  field->SetBorderColor(kZqGalleryLine, false);
  field->SetTextOffsets(4, 0);
  field->SetAlignment(kZqTextLeft | kZqTextMiddle);
  backdrop->AddChild(field, false);
  return field;
}

void TextFields(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 12), 220, "Text fields");
  auto* named = AddField<ZqTextEditWidget>(backdrop, 0, ZqRect::FromSize(16, 38, 200, 24));
  named->SetPlaceholder("Preset name", 0.5f);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(220, 42, 100, 16), "placeholder");
  auto* secret = AddField<ZqTextEditWidget>(backdrop, 0, ZqRect::FromSize(16, 70, 200, 24));
  secret->SetSecure(true);
  secret->SetText("amp-licence-key", false);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(220, 74, 100, 16), "masked");
  auto* focused = AddField<ZqTextEditWidget>(backdrop, 0, ZqRect::FromSize(16, 102, 200, 24));
  focused->SetText("Clean channel", false);
  focused->SetFocus(true, false);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(220, 106, 100, 16), "focused");
}

ZqNumberTextEditWidget* NumberField(ZqWidget* backdrop, int32_t id, int32_t y, int32_t position, bool bordered) {
  auto* field = AddField<ZqNumberTextEditWidget>(backdrop, id, ZqRect::FromSize(16, y, 200, 24));
  if (!bordered) field->SetBorderColor(ZqColor(), false);
  field->SetRange(-100, 100, false);
  field->SetValue(12, kZqNotifyProgramValueChange, false);
  field->SetButtonWidth(16);
  field->SetButtonPosition(position);
  ZqUpDownWidget* upDown = field->GetUpDown();
  upDown->SetButtonColors(ZqColor(60, 64, 72), kZqGalleryInk);
  upDown->SetButtonActiveState(ZqColor(90, 96, 108), ZqColor(255, 255, 255));
  return field;
}

void NumberFields(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 144), 220, "Number fields");
  NumberField(backdrop, kWheelFieldId, 170, 2, true);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(220, 174, 100, 16), "buttons right");
  NumberField(backdrop, 0, 202, 1, true);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(220, 206, 100, 16), "buttons left");
  NumberField(backdrop, 0, 234, 2, false)->SetEnabled(false, false);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(220, 238, 100, 16), "plain, disabled");
}

void TextMenus(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(340, 12), 170, "Text menus");
  ZqGalleryTextMenu(backdrop, ZqPoint(340, 38), 2);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(340, 64, 150, 16), "closed");
  ZqTextMenuWidget* stepped = ZqGalleryTextMenu(backdrop, ZqPoint(340, 86), 3);
  stepped->SetButtonWidth(16);
  stepped->GetUpDown()->SetButtonColors(ZqColor(60, 64, 72), kZqGalleryInk);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(340, 112, 150, 16), "with an up-down");
  ZqGalleryTextMenu(backdrop, ZqPoint(340, 134), 99);
  ZqGalleryCaption(backdrop, ZqRect::FromSize(340, 160, 150, 16), "a value no item has");
}

void BuildFieldsScene(ZqRootWidget* root) {
  ZqPanelWidget* backdrop = ZqGalleryBackdrop(root);
  TextFields(backdrop);
  NumberFields(backdrop);
  TextMenus(backdrop);
}

}  // namespace

ZQ_GALLERY_SCENE("fields", 520, 280, BuildFieldsScene);
