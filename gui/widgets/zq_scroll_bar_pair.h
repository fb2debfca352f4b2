// The layout a scroller (the scroll container, the scrollable panel) gives
// its two bars along its right and bottom edges.
#pragma once

#include <cstdint>

class ZqScrollWidget;

// Each bar's outer margins are the scroller's border width when the
// scroller has a border and the bar none (the bar then sits inside that
// border), else 0; the horizontal bar ends where a visible vertical bar
// begins. width: the scroller's.
void ZqPlaceBarPair(ZqScrollWidget* horizontal, ZqScrollWidget* vertical, bool border, int32_t borderWidth,
                    int32_t width);
