// The up-down a number field or a text menu keeps beside its text: made
// as the child '!udw' that never takes the focus, held inside the owner's
// border on its side, and the text's room cut at it.
#pragma once

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqUpDownWidget;
class ZqWidget;

constexpr int32_t kZqSideUpDownId = static_cast<int32_t>(ZqFourCC("!udw"));

// upDown as owner's child '!udw', out of the tab order.
ZqUpDownWidget* ZqAddSideUpDown(ZqWidget* owner, ZqUpDownWidget* upDown);
// Margins of the owner's border width when the owner has a border and the
// up-down none, on the chosen side; the owner's children are laid out.
void ZqPlaceSideUpDown(ZqWidget* owner, ZqUpDownWidget* upDown, bool onLeft);
// content cut at the up-down while it shows.
ZqRect ZqBesideSideUpDown(const ZqRect& content, const ZqUpDownWidget* upDown, bool onLeft);
