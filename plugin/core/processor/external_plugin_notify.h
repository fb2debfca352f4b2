// A notification one plug-in instance sends to the other instances of the
// process (a shared tuner reference, linked settings). Four plain integers,
// so it can be queued by value and sent between instances as 16 bytes.
#pragma once

#include <cstdint>

struct EXTERNAL_PLUGIN_NOTIFY {
  int32_t what;
  int32_t intParam1;
  int32_t intParam2;
  int32_t intParam3;
};
