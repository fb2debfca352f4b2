// A list parameter's text: its label, or the one-based number of a value
// past the labels (or below 0). Typed text must equal a label exactly.
#pragma once

#include "foundation/qv_array.h"
#include "foundation/qv_string.h"
#include "platform/aax/aax_display_delegates.h"

class K47DiscreteDisplayDelegate : public AAX_IDisplayDelegate<int32_t> {
 public:
  // Labels separated by line feeds; a trailing one gives a last, empty
  // label; "" (or null) gives none.
  explicit K47DiscreteDisplayDelegate(const char* options);

  K47DiscreteDisplayDelegate* Clone() const override { return new K47DiscreteDisplayDelegate(*this); }
  // Cut to maxNumChars characters (not bytes).
  bool ValueToString(int32_t value, int32_t maxNumChars, AAX_CString* valueString) const override;
  bool ValueToString(int32_t value, AAX_CString* valueString) const override;
  // -> false when no label matches; numbers are not read.
  bool StringToValue(const AAX_CString& valueString, int32_t* value) const override;

  const QvArray<QvString>& Labels() const { return labels_; }

 private:
  QvString Text(int32_t value) const;
  QvArray<QvString> labels_;
};
