// The plug-in parameter id a control is bound to, which the parameter views
// keep in the control's 'pid_' property, as the page views read it.
#pragma once

#include <cstdint>

class ZqWidget;

// The bound id; -1 without a widget or without the property, 0 when the
// property holds something other than a 32-bit integer.
int32_t K47GetWidgetParamId(const ZqWidget* widget);
