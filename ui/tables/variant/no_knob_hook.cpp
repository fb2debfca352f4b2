// The knob hook of a variant whose panels use the skin engine's knobs only.
#include "ui/tables/variant/k47_variant_descriptor.h"

VarnholtWidgetFactory::KnobHook K47VariantKnobHook() {
  return nullptr;
}
