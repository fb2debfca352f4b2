/*
 * Starts from the defaults and adds the target zone flag for input.
 */
#include "ui/widgets/k47_meter_config.h"

K47MeterConfig K47MakeMeterConfig(bool input) {
  K47MeterConfig config;
  if (input) config.flags |= kK47MeterInput;
  return config;
}
