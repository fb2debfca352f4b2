/*
 * Writes a float's text by one of two routes, fixed at construction: the row's formatter through a
 * local buffer, or the wrapped number delegate with the unit appended.
 */
#include "plugin/aax/k47_float_display_delegate.h"

K47FloatDisplayDelegate::K47FloatDisplayDelegate(const char* unit, QvParamFormatter formatter)
    : AAX_CUnitDisplayDelegateDecorator<float>(AAX_CNumberDisplayDelegate<float, 2, 0>(), AAX_CString(unit)),
      formatter_(formatter) {}

void K47FloatDisplayDelegate::Format(float value, int32_t size, AAX_CString* valueString) const {
  char text[kTextBytes] = {};
  // At most 127 of the 128 bytes are offered, which keeps the last one for the terminator. A size
  // of 0 or below skips the formatter and gives empty text.
  if (size > kTextBytes - 1) size = kTextBytes - 1;
  if (size > 0) formatter_(static_cast<double>(value), Unit().Get(), text, size);
  text[kTextBytes - 1] = '\0';
  valueString->Set(text);
}

bool K47FloatDisplayDelegate::ValueToString(float value, int32_t maxNumChars, AAX_CString* valueString) const {
  if (valueString == nullptr) return false;
  if (formatter_ != nullptr) {
    Format(value, maxNumChars, valueString);
    return true;
  }
  const bool written = Wrapped().ValueToString(value, valueString);
  // The subtraction is done in 64 bits and signed, so a number longer than the limit gives a
  // negative rest and no unit. "12.50" with a two-character unit needs a limit of 7; at 6 the unit
  // is left out.
  if (written && static_cast<int64_t>(maxNumChars) - valueString->Length() >= Unit().Length())
    valueString->Append(Unit().Get());
  return written;
}

bool K47FloatDisplayDelegate::ValueToString(float value, AAX_CString* valueString) const {
  if (valueString == nullptr) return false;
  if (formatter_ != nullptr) {
    Format(value, kTextBytes, valueString);
    return true;
  }
  const bool written = Wrapped().ValueToString(value, valueString);
  if (written) valueString->Append(Unit().Get());
  return written;
}
