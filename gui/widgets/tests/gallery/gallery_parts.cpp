#include "gui/widgets/tests/gallery/gallery_parts.h"

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"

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
