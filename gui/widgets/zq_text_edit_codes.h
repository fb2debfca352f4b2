// The notifications of the text edit widgets.
#pragma once

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_widget.h"

constexpr ZqNotifyCode kZqNotifySecureCommit = ZqFourCC("!scv");  // data: the typed UTF-8 text, during the call only
constexpr ZqNotifyCode kZqNotifyLiveTextChange = ZqFourCC("!avu");  // a keep-active field's typed text changed
constexpr ZqNotifyCode kZqNotifyEditEnded = ZqFourCC("!ec_");       // data: the int32 reason

// The reasons '!ec_' carries.
enum ZqEditEndReason : int32_t {
  kZqEditEndReturn = 0,
  kZqEditEndOther = 1,  // Tab, Shift+Tab, Escape, a click elsewhere
  kZqEditEndProgram = 2,
  kZqEditEndNotStarted = 4,
};
