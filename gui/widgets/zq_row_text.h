// What the list box and the tree share about their rows: texts kept in a
// fixed 256-byte record, the frame of a check box, the inline editor's id.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"

constexpr int32_t kZqIdInlineEditor = static_cast<int32_t>(ZqFourCC("!txt"));

constexpr int32_t kZqRowTextBytes = 255;

// At most 255 bytes of text into out, cut where a UTF-8 character begins
// so that a cut row never ends inside one; null leaves "".
void ZqCopyRowText(char (&out)[kZqRowTextBytes + 1], const char* text);

// The check box image's frames: 0 unticked, 1 ticked, 2 mixed; while the
// box is pressed, 3 for unticked and mixed, 4 for ticked.
int32_t ZqRowCheckFrame(int32_t state, bool pressed);
