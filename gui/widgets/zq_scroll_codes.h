// The notifications and child ids of the scroll bar, the scroll container
// and the scrollable panel.
#pragma once

#include "gui/toolkit/core/zq_four_cc.h"

// From a bar (no data unless said).
constexpr ZqNotifyCode kZqNotifyPageUp = ZqFourCC("pgup");    // a track press before the thumb
constexpr ZqNotifyCode kZqNotifyPageDown = ZqFourCC("pgdn");  // and after it
constexpr ZqNotifyCode kZqNotifyLineUp = ZqFourCC("enup");    // the up/left arrow clicked or repeated
constexpr ZqNotifyCode kZqNotifyLineDown = ZqFourCC("endn");  // the down/right arrow
constexpr ZqNotifyCode kZqNotifyBarLayoutChanged = ZqFourCC("!slc");  // thickness or auto-hide visibility
constexpr ZqNotifyCode kZqNotifyBarFling = ZqFourCC("sflk");  // data: float[2], the fling's velocity (px/s)

// From a scroll container, sent for its content.
constexpr ZqNotifyCode kZqNotifyScrolled = ZqFourCC("!sxc");         // data: the new ZqPoint position
constexpr ZqNotifyCode kZqNotifyStepIndexChanged = ZqFourCC("!sec");
constexpr ZqNotifyCode kZqNotifyPageIndexChanged = ZqFourCC("!spc");

constexpr int32_t kZqIdUpButton = static_cast<int32_t>(ZqFourCC("!upb"));
constexpr int32_t kZqIdDownButton = static_cast<int32_t>(ZqFourCC("!dnb"));
constexpr int32_t kZqIdVScrollBar = static_cast<int32_t>(ZqFourCC("!vsb"));
constexpr int32_t kZqIdPanelContent = static_cast<int32_t>(ZqFourCC("!cnt"));
