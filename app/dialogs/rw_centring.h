// Where a window goes when it is centred: rule A (dialogs, pickers,
// windows) corrects the right, bottom, left and top edges into the work
// area in that order; rule B (message boxes) corrects the left edge first
// (else the right), then the top (else the bottom). The size never changes.
#pragma once

#include "gui/toolkit/draw/zq_rect.h"

ZqRect RwCentreRuleA(const ZqRect& window, const ZqRect& reference, const ZqRect& workArea);
ZqRect RwCentreRuleB(const ZqRect& window, const ZqRect& reference, const ZqRect& workArea);
