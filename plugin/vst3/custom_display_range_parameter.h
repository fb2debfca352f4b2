// A continuous host parameter whose text comes from the processing core's
// formatter for its row, or reads "%.1f %s" with its unit when the row has
// none.
#pragma once

#include "foundation/qv_string.h"
#include "platform/vst3/sdk/parameter.h"
#include "plugin/core/params/param_def.h"

namespace Steinberg::Vst {

class CustomDisplayRangeParameter : public RangeParameter {
 public:
  CustomDisplayRangeParameter(const ParameterInfo& info, ParamValue min, ParamValue max, const QvString& unit,
                              QvParamFormatter formatter);
  ~CustomDisplayRangeParameter() override;

  void toString(ParamValue normalized, String128 out) const override;

 private:
  QvString unit_;
  QvParamFormatter formatter_;
};

}  // namespace Steinberg::Vst
