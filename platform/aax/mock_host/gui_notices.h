// The host's GUI thread answering the plug-in's own parameter changes, as
// an AAX host does: each value the plug-in set (an editor's edit, or the
// processor's change posted from the render thread) is taken, written back
// to the effect as the host's value (which queues it as a synchronised
// value for the next render call), and told to the GUI, when there is one,
// as a parameter update.
#pragma once

#include <cstdint>

#include "platform/aax/aax_effect_gui.h"
#include "platform/aax/aax_monolithic_parameters.h"

namespace aaxhost {

// -> how many changes were taken.
uint32_t ServeParameterNotices(AAX_CMonolithicParameters& effect, AAX_CEffectGUI* gui);

}  // namespace aaxhost
