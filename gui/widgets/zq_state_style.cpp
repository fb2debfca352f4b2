/*
 * Tells whether a fill would paint anything; a kind not listed counts as nothing.
 */
#include "gui/widgets/zq_state_style.h"

bool ZqFillShows(const ZqFill& fill) {
  switch (fill.kind) {
    case kZqFillSolid:
      return fill.colors[0].a != 0;
    case kZqFillGradient:
      return true;
    case kZqFillTiled:
      return fill.Image() != nullptr;
    default:
      return false;
  }
}
