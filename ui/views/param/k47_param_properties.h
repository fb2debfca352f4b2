// The widget properties the parameter views put on the controls they bind
// and read back: the parameter id ('pid_', -1 on a mirror), the parameter
// kind ('type': 1 bool, 2 int, 3 float) and the hover-field mark ('hovr').
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"

class ZqWidget;

constexpr uint32_t kK47PropertyParamId = ZqFourCC("pid_");
constexpr uint32_t kK47PropertyParamKind = ZqFourCC("type");
constexpr uint32_t kK47PropertyHoverField = ZqFourCC("hovr");

// -1 for null and for a widget that has none.
int32_t K47GetParamId(const ZqWidget* widget);
// 0 when there is none.
int32_t K47GetParamKind(const ZqWidget* widget);
bool K47IsHoverField(const ZqWidget* widget);
