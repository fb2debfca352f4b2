// What the product's user interface knows of the variant its module is
// built for: the skin tables, the preset file filters and the knob hook
// of the product widget factory; the product byte, name and preset
// extensions come from the linked variant record (QvVariantRecord()).
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"
#include "ui/factory/varnholt_widget_factory.h"
#include "ui/tables/variant/k47_skin_entries.h"

struct K47VariantDescriptor {
  K47SkinTable pedals;
  K47SkinTable posts;
  K47SkinTable amps;
  uint8_t product;
  QvString productName;
  QvString openFilter;  // the open dialog's: the product's and the store's files
  QvString saveFilter;  // the product's own files
  QvString saveExtension;
  QvString storeFilter;  // a store preset saved again
  QvString storeExtension;
  VarnholtWidgetFactory::KnobHook knobHook;  // null: the skin engine's knobs throughout
};

// Built on first use from the linked variant record.
const K47VariantDescriptor& K47Variant();

// The variant's knob hook (one source per variant, linked beside its tables).
VarnholtWidgetFactory::KnobHook K47VariantKnobHook();
