// The strip frame a widget's state picks, shared by the push button and the
// slider and XY thumbs: 1 pressed (strips of two frames and more), 3
// hovered (strips of exactly four), 2 focused (strips of three and more),
// else 0.
#pragma once

#include <cstdint>

class ZqWidget;

int32_t ZqStateFrame(int32_t frameCount, bool pressed, bool hovered, bool focused);
// The widget and its parent enabled in the tree: what a hover look needs.
bool ZqHoverAllowed(const ZqWidget& widget);
