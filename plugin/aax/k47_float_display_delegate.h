// A float parameter's text in display units: the row's formatter's text
// when it has one, else two decimals with the unit right after them.
#pragma once

#include "platform/aax/aax_display_delegates.h"
#include "plugin/core/params/param_def.h"

class K47FloatDisplayDelegate : public AAX_CUnitDisplayDelegateDecorator<float> {
 public:
  // The formatter's buffer.
  static constexpr int32_t kTextBytes = 128;

  K47FloatDisplayDelegate(const char* unit, QvParamFormatter formatter);

  K47FloatDisplayDelegate* Clone() const override { return new K47FloatDisplayDelegate(*this); }
  // Without a formatter the unit comes only when all of it fits.
  bool ValueToString(float value, int32_t maxNumChars, AAX_CString* valueString) const override;
  bool ValueToString(float value, AAX_CString* valueString) const override;

 private:
  // The formatter never gets more than the buffer less its last byte, so
  // the text ends inside it whatever the formatter does.
  void Format(float value, int32_t size, AAX_CString* valueString) const;
  QvParamFormatter formatter_;
};
