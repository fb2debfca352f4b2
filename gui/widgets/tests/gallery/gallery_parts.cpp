#include "gui/widgets/tests/gallery/gallery_parts.h"

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"
#include "gui/widgets/zq_text_menu_widget.h"

ZqPanelWidget* ZqGalleryBackdrop(ZqRootWidget* root) {
  const ZqRect bounds = root->GetSizeRect();
  auto* backdrop = new ZqPanelWidget(1, bounds, kZqGalleryBackdrop);
  root->AddChild(backdrop, false);
  return backdrop;
}

ZqTextWidget* ZqGalleryHeading(ZqWidget* parent, ZqPoint at, int32_t width, const char* text) {
  ZqFont font = ZqGalleryDejaVu();
  font.weight = kZqWeightBold;
  auto* heading = new ZqTextWidget(0, ZqRect(at.x, at.y, at.x + width, at.y + 18), font, 13, kZqGalleryHeading,
                                   ZqColor());
  heading->SetText(text, false);
  parent->AddChild(heading, false);
  return heading;
}

ZqTextWidget* ZqGalleryLabel(ZqWidget* parent, const ZqRect& rect, const char* text, uint8_t alignment) {
  auto* label = new ZqTextWidget(0, rect, ZqGallerySans(), 12, kZqGalleryInk, kZqGalleryCell);
  label->SetBorderColor(kZqGalleryLine, false);
  // The offsets move the text whatever its alignment: inwards from the
  // edge it is aligned to.
  const uint8_t horizontal = alignment & kZqTextHorizontalMask;
  const uint8_t vertical = alignment & kZqTextVerticalMask;
  label->SetTextOffsets(horizontal == kZqTextLeft ? 4 : (horizontal == kZqTextRight ? -4 : 0),
                        vertical == kZqTextTop ? 2 : (vertical == kZqTextBottom ? -2 : 0));
  label->SetAlignment(alignment);
  label->SetText(text, false);
  parent->AddChild(label, false);
  return label;
}

ZqTextWidget* ZqGalleryCaption(ZqWidget* parent, const ZqRect& rect, const char* text) {
  auto* caption = new ZqTextWidget(0, rect, ZqGallerySans(), 11, kZqGalleryInk, ZqColor());
  caption->SetAlignment(kZqTextCenter | kZqTextMiddle);
  caption->SetText(text, false);
  parent->AddChild(caption, false);
  return caption;
}

ZqTextMenuWidget* ZqGalleryTextMenu(ZqWidget* parent, ZqPoint at, int32_t value) {
  auto* menu =
      new ZqTextMenuWidget(0, ZqRect::FromSize(at.x, at.y, 150, 24), ZqGallerySans(), 12, kZqGalleryInk, kZqGalleryCell);
  menu->SetBorderColor(kZqGalleryLine, false);
  menu->SetTextOffsets(4, 0);
  menu->SetAlignment(kZqTextLeft | kZqTextMiddle);
  const char* names[] = {"Clean", "Crunch", "Lead", "Ambient"};
  for (int32_t i = 0; i < 4; ++i) menu->GetMenu().InsertItem(i, names[i], nullptr, 0, i + 1, 0);
  menu->GetMenu().SetHiliteColors(ZqColor(255, 255, 255), ZqColor(70, 110, 170));
  menu->GetMenu().SetBorderColor(kZqGalleryLine, false);
  parent->AddChild(menu, false);
  menu->SetValue(value, kZqNotifyProgramValueChange, false);
  return menu;
}
