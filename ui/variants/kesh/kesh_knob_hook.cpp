/*
 * Makes a treadle for one id and returns null for every other id.
 */
#include "ui/variants/kesh/kesh_knob_hook.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "ui/variants/kesh/k47_gralm_wah_treadle.h"

ZqWidget* K47KeshCreateKnob(int32_t id, int32_t) {
  if (id != static_cast<int32_t>(ZqFourCC("POSI"))) return nullptr;
  return new K47GralmWahTreadle(id);
}
