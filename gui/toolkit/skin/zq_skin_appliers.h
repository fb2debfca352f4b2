// Applying the shared property groups to the widgets that take them.
#pragma once

#include "gui/toolkit/draw/zq_font.h"
#include "gui/toolkit/skin/zq_skin_groups.h"

class ZqPopupMenuWidget;
class ZqScrollWidget;
class ZqTextItem;
class ZqUpDownWidget;
class ZqWidget;
class ZqImage;

// A font record as the toolkit's font (face cut to 127 bytes on a
// character edge); the size travels beside it.
ZqFont ZqS_MakeFont(const ZqSkinFont& font);
// The image database's picture for id, or null for 0 or an unknown id; no
// reference is added.
ZqImage* ZqS_Image(uint32_t id);

// The one colour arrow buttons take from a state style's fill: a solid
// fill's colour or a gradient's first.
ZqColor ZqS_StateFillColor(const ZqSkinState& state);

// Label, font and size, alignment byte, offsets, colour, disabled opacity.
void ZqS_ApplyText(ZqTextItem& item, const ZqSkinText& text);
// Nothing unless enabled: wraps the widget in a scroll container of the
// content size (0: the bounds less twice the border) and sets its bars,
// steps, stretch and animation time.
void ZqS_ApplyScrolling(ZqWidget* widget, const ZqSkinScrolling& scrolling);
void ZqS_ApplyScrollBarLook(ZqScrollWidget* bar, const ZqSkinScrollBars& look, bool horizontal);
// Value range and clamp ('!pvc', no redraw), then both mappers linear over
// the parameter range.
void ZqS_ApplyRange(ZqWidget* widget, const ZqSkinRange& range);
void ZqS_ApplyArrowButtons(ZqUpDownWidget* upDown, const ZqSkinArrowButtons& arrows);
// Everything but the menu group's width settings, then the items in order.
void ZqS_ApplyMenu(ZqPopupMenuWidget* menu, const ZqSkinMenu& group);
void ZqS_AddMenuItem(ZqPopupMenuWidget* menu, const ZqSkinMenuItem& item);
