/*
 * Reads the id from the widget's property and turns either 32-bit integer type into a signed id.
 */
#include "ui/widgets/k47_widget_param_id.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_variant.h"
#include "gui/toolkit/core/zq_widget.h"

int32_t K47GetWidgetParamId(const ZqWidget* widget) {
  if (!widget) return -1;
  const ZqVariant& id = widget->GetProperty(ZqFourCC("pid_"));
  switch (id.Type()) {
    case kZqVariantInt32:
      return id.Int32();
    case kZqVariantUInt32:
      // Values above 0x7FFFFFFF come out negative; 0xFFFFFFFF reads as -1, the same as no
      // property.
      return static_cast<int32_t>(id.UInt32());
    default:
      return id.IsEmpty() ? -1 : 0;
  }
}
