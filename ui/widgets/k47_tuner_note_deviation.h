// K47TunerNoteDeviation ('FLAT', 'SHRP' inside the tuner's note): a
// triangle that points at the note, from the flat side (range -500..0) or
// the sharp side (0..500), green when in tune through yellow at 250 to red
// at 500 away.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"

// The indicator's colour at distance |deviation| (0..500).
ZqColor K47TunerDeviationColor(int32_t distance);

class K47TunerNoteDeviation : public ZqPanelWidget {
 public:
  static constexpr int32_t kSpan = 500;

  // flat: the range -500..0, else 0..500.
  K47TunerNoteDeviation(int32_t id, bool flat);

  void Draw(ZqDrawContext& context, const ZqRect& clip) override;

  bool IsFlat() const { return GetMinimum() < 0; }
};
