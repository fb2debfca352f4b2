/*
 * Draws the indicator as one filled triangle whose colour comes from how far the value is from 0.
 * The constructor fixes the side through the range alone, and Draw reads it back from the sign of
 * the minimum, so a later SetRange could turn the triangle round.
 */
#include "ui/widgets/k47_tuner_note_deviation.h"

#include <cstdlib>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "ui/widgets/k47_product_colors.h"

namespace {

// The integer part of a colour step, as a channel byte.
uint8_t Channel(int32_t base, double step, int32_t sign) {
  // The step is cut towards zero before the sign is applied, so both directions stay on the base's
  // side: at 100 the steps 50.8, 11.6 and 5.2 give 157, 234 and 55.
  return static_cast<uint8_t>(base + sign * static_cast<int32_t>(step));
}

}  // namespace

ZqColor K47TunerDeviationColor(int32_t distance) {
  const int32_t a = distance < 0 ? 0 : (distance > K47TunerNoteDeviation::kSpan ? K47TunerNoteDeviation::kSpan : distance);
  if (a < 250) return ZqColor{Channel(107, 0.508 * a, 1), Channel(245, 0.116 * a, -1), Channel(60, 0.052 * a, -1), 255};
  // Both ramps meet here. The products at 250 are 127, 29 and 13, where a double just below would
  // lose a whole level when cut.
  if (a == 250) return ZqColor{234, 216, 47, 255};
  const int32_t g = a - 250;
  return ZqColor{Channel(234, 0.084 * g, 1), Channel(216, 0.864 * g, -1), Channel(47, 0.188 * g, -1), 255};
}

K47TunerNoteDeviation::K47TunerNoteDeviation(int32_t id, bool flat) : ZqPanelWidget(id, ZqRect(), ZqColor(0, 0, 0, 0)) {
  disabledColor = kK47DisabledVeil;
  if (flat) {
    SetRange(-kSpan, 0, false);
  } else {
    SetRange(0, kSpan, false);
  }
  SetValue(GetValue(), kZqNotifyProgramValueChange, true);
}

void K47TunerNoteDeviation::Draw(ZqDrawContext& context, const ZqRect&) {
  const ZqRect r = GetSizeRect();
  const int32_t middle = (r.top + r.bottom) / 2;
  ZqPoint points[3];
  if (IsFlat()) {
    points[0] = {r.left, r.top};
    // The tip, halfway down; right and bottom lie one past the last pixel.
    points[1] = {r.right - 1, middle};
    points[2] = {r.left, r.bottom - 1};
  } else {
    points[0] = {r.right - 1, r.top};
    points[1] = {r.left, middle};
    points[2] = {r.right - 1, r.bottom - 1};
  }
  context.FillPolygon(points, 3, K47TunerDeviationColor(std::abs(GetValue())));
}
