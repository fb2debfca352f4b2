// The notifications the button families send (no data).
#pragma once

#include "gui/toolkit/core/zq_four_cc.h"

constexpr ZqNotifyCode kZqNotifyButtonPressed = ZqFourCC("!bp_");   // a click, or a held press's first report
constexpr ZqNotifyCode kZqNotifyButtonRepeated = ZqFourCC("!br_");  // each auto-repeat while held
constexpr ZqNotifyCode kZqNotifyValueChangeBegin = ZqFourCC("!vcb");  // a user gesture on a value starts
constexpr ZqNotifyCode kZqNotifyValueChangeEnd = ZqFourCC("!vce");    // and ends
