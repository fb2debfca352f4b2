// Kesh's knob hook: the wah treadle.
#include "ui/variants/kesh/kesh_knob_hook.h"

#include "ui/tables/variant/k47_variant_descriptor.h"

VarnholtWidgetFactory::KnobHook K47VariantKnobHook() {
  return K47KeshCreateKnob;
}
