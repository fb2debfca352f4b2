// A switch's text: "On" / "Off", or "1" / "0" where there is room for
// fewer than three characters.
#pragma once

#include "platform/aax/aax_display_delegates.h"

class K47BoolDisplayDelegate : public AAX_IDisplayDelegate<int32_t> {
 public:
  K47BoolDisplayDelegate* Clone() const override { return new K47BoolDisplayDelegate(*this); }
  bool ValueToString(int32_t value, int32_t maxNumChars, AAX_CString* valueString) const override;
  bool ValueToString(int32_t value, AAX_CString* valueString) const override;
  // "on", "On", "ON", "true", "True", "TRUE" and "1" are on; any other
  // text is off. Always true.
  bool StringToValue(const AAX_CString& valueString, int32_t* value) const override;
};
