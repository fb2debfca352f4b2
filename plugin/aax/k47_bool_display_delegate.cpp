/*
 * Turns a switch's integer into its text and back, with the length-limited form handing over to
 * the plain one once the words fit.
 */
#include "plugin/aax/k47_bool_display_delegate.h"

#include <cstring>

bool K47BoolDisplayDelegate::ValueToString(int32_t value, int32_t maxNumChars, AAX_CString* valueString) const {
  if (valueString == nullptr) return false;
  // "Off" needs three characters, so a limit of 2, 0 or below gets the single digit.
  if (maxNumChars >= 3) return ValueToString(value, valueString);
  valueString->Set(value == 1 ? "1" : "0");
  return true;
}

bool K47BoolDisplayDelegate::ValueToString(int32_t value, AAX_CString* valueString) const {
  if (valueString == nullptr) return false;
  valueString->Set(value == 1 ? "On" : "Off");
  return true;
}

// The comparison is exact: "oN" or "1 " reads as off, and only a null output fails.
bool K47BoolDisplayDelegate::StringToValue(const AAX_CString& valueString, int32_t* value) const {
  static const char* const kOn[] = {"on", "On", "ON", "true", "True", "TRUE", "1"};
  if (value == nullptr) return false;
  *value = 0;
  for (const char* on : kOn)
    if (std::strcmp(valueString.Get(), on) == 0) *value = 1;
  return true;
}
