/*
 * Turns a normalised value into host text: toPlain maps it to the parameter's range, the formatter
 * or a one-decimal print writes 8-bit text, and that is converted to UTF-16.
 */
#include "plugin/vst3/custom_display_range_parameter.h"

#include <cstdio>

#include "foundation/qv_utf8.h"

namespace Steinberg::Vst {

CustomDisplayRangeParameter::CustomDisplayRangeParameter(const ParameterInfo& info, ParamValue min,
                                                         ParamValue max, const QvString& unit,
                                                         QvParamFormatter formatter)
    : RangeParameter(info, min, max), unit_(unit), formatter_(formatter) {}

CustomDisplayRangeParameter::~CustomDisplayRangeParameter() = default;

void CustomDisplayRangeParameter::toString(ParamValue normalized, String128 out) const {
  const ParamValue plain = toPlain(normalized);
  char text[128] = {};
  if (formatter_ != nullptr) {
    formatter_(plain, unit_.CStr(), text, sizeof text);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", plain, unit_.CStr());
  }
  // Ends the text even if a formatter filled the whole buffer, before the conversion reads it.
  text[sizeof text - 1] = 0;
  QvUtf8ToUtf16(text, out, 128);
}

}  // namespace Steinberg::Vst
