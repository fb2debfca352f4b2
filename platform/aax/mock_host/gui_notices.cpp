/*
 * Drains the effect's notice queue on the calling thread, echoing each value to the effect before
 * the GUI hears of it.
 */
#include "platform/aax/mock_host/gui_notices.h"

namespace aaxhost {

uint32_t ServeParameterNotices(AAX_CMonolithicParameters& effect, AAX_CEffectGUI* gui) {
  uint32_t count = 0;
  AAX_CParameterNotices::Notice notice{};
  while (effect.Parameters().Notices().Take(&notice)) {
    ++count;
    const AAX_IParameter* parameter = effect.Parameters().GetParameter(static_cast<int32_t>(notice.index));
    // A notice whose index finds no parameter is dropped, but it still counts as taken.
    if (parameter == nullptr) continue;
    effect.UpdateParameterNormalizedValue(parameter->Identifier(), notice.normalizedValue);
    if (gui != nullptr) gui->ParameterUpdated(parameter->Identifier());
  }
  return count;
}

}  // namespace aaxhost
