// Pieces every scene uses: the backdrop, section headings and labels, in
// the gallery's colours.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_text_widget.h"

class ZqRootWidget;
class ZqTextMenuWidget;

constexpr ZqColor kZqGalleryBackdrop(34, 36, 40);
constexpr ZqColor kZqGalleryCell(48, 51, 57);
constexpr ZqColor kZqGalleryLine(92, 98, 108);
constexpr ZqColor kZqGalleryInk(230, 228, 220);
constexpr ZqColor kZqGalleryHeading(240, 190, 90);

// A panel over the whole root, the parent of the scene's widgets.
ZqPanelWidget* ZqGalleryBackdrop(ZqRootWidget* root);
// Bold DejaVu Sans, 13 px, the rectangle as tall as the text.
ZqTextWidget* ZqGalleryHeading(ZqWidget* parent, ZqPoint at, int32_t width, const char* text);
// 12 px Liberation Sans on a cell with a 1 px border, 4 px in from the
// sides and 2 px from the top or bottom it is aligned to.
// 11 px Liberation Sans, centred in rect, on nothing.
ZqTextWidget* ZqGalleryCaption(ZqWidget* parent, const ZqRect& rect, const char* text);
ZqTextWidget* ZqGalleryLabel(ZqWidget* parent, const ZqRect& rect, const char* text, uint8_t alignment);
// A 150 x 24 bordered text menu of four amp channels (ids 1 to 4) at the
// value.
ZqTextMenuWidget* ZqGalleryTextMenu(ZqWidget* parent, ZqPoint at, int32_t value);
