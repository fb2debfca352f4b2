// The control tables that come from no model: the toolbar (utility
// drawer), the input/output bar, the cabinet mixer's two channel strips and
// the mixer page's room, EQ and master sections. The same in every variant.
#pragma once

#include <cstddef>

#include "ui/tables/k47_skin_entry_data.h"

struct K47FixedTable {
  const K47ControlRow* rows;
  size_t count;
};

// The strips' last row binds no parameter: its parameter word is all bits set.
constexpr uint32_t kK47NoParameter = 0xffffffffu;

K47FixedTable K47ToolbarRows();
K47FixedTable K47IoBarRows();
// channel 0 or 1
K47FixedTable K47MixerChannelRows(int channel);
K47FixedTable K47RoomRows();
K47FixedTable K47EqRows();
K47FixedTable K47MasterRows();
