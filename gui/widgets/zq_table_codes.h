// The notifications of the table family, and the record its row
// notifications carry.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/draw/zq_point.h"

constexpr ZqNotifyCode kZqNotifyTableSelection = ZqFourCC("!trs");     // no data
constexpr ZqNotifyCode kZqNotifyTableRowActivate = ZqFourCC("!trd");   // data: ZqTableRowEvent
constexpr ZqNotifyCode kZqNotifyTableRowRightPress = ZqFourCC("!trr"); // data: ZqTableRowEvent
constexpr ZqNotifyCode kZqNotifyTableSortColumn = ZqFourCC("!tcs");    // data: the header's
constexpr ZqNotifyCode kZqNotifyTableSortDirection = ZqFourCC("!tsc"); // data: the chevron's

// The header's widget id inside a table.
constexpr int32_t kZqIdTableHeader = static_cast<int32_t>(ZqFourCC("!hdr"));

// A row event: the point in the sender's coordinates (the table's, once the
// table passes it on), the modifiers and the row. Enter sends the row's
// top-left corner, so that every form translates the same way.
struct ZqTableRowEvent {
  ZqPoint point;
  int32_t modifiers = 0;
  int32_t row = -1;
};
