/*
 * Reads the int32 marks back from a widget, with a default for a null widget or a value of another
 * type.
 */
#include "ui/views/param/k47_param_properties.h"

#include "gui/toolkit/core/zq_widget.h"

namespace {

int32_t IntProperty(const ZqWidget* widget, uint32_t key, int32_t missing) {
  if (!widget) return missing;
  const ZqVariant& v = widget->GetProperty(key);
  return v.Type() == kZqVariantInt32 ? v.Int32() : missing;
}

}  // namespace

int32_t K47GetParamId(const ZqWidget* widget) { return IntProperty(widget, kK47PropertyParamId, -1); }

int32_t K47GetParamKind(const ZqWidget* widget) { return IntProperty(widget, kK47PropertyParamKind, 0); }

// Only an exact 1 counts; an unmarked widget reads 0.
bool K47IsHoverField(const ZqWidget* widget) { return IntProperty(widget, kK47PropertyHoverField, 0) == 1; }
