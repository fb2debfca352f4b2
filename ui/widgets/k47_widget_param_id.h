// The plug-in parameter id a control is bound to, which the parameter views
// keep in the control's 'pid_' property; every product view reads it here.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"

class ZqWidget;

constexpr uint32_t kK47ParamIdProperty = ZqFourCC("pid_");

// The bound id; -1 without a widget or without the property, 0 when the
// property holds something other than a 32-bit integer.
int32_t K47GetWidgetParamId(const ZqWidget* widget);
