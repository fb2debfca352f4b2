// The Kesh build's knob hook for the product widget factory: the wah
// treadle for 'POSI', the skin engine's own knob for every other id.
#pragma once

#include <cstdint>

class ZqWidget;

ZqWidget* K47KeshCreateKnob(int32_t id, int32_t parentId);
