/*
 * Splits one option text into labels at construction, then maps a value to its label by position
 * and back. Both display forms go through Text, so they agree on values without a label.
 */
#include "plugin/aax/k47_discrete_display_delegate.h"

#include <cstdio>
#include <cstring>
#include <string>

K47DiscreteDisplayDelegate::K47DiscreteDisplayDelegate(const char* options) {
  if (options == nullptr || *options == '\0') return;
  // "A\nB" appends "A" at the line feed and "B" at the end of the text; "A\n" leaves start on the
  // terminator, which appends the empty label.
  for (const char* start = options;;) {
    const char* end = std::strchr(start, '\n');
    if (end == nullptr) {
      labels_.Append(QvString(start));
      return;
    }
    labels_.Append(QvString(std::string(start, static_cast<size_t>(end - start)).c_str()));
    start = end + 1;
  }
}

QvString K47DiscreteDisplayDelegate::Text(int32_t value) const {
  if (value >= 0 && static_cast<uint32_t>(value) < labels_.GetCount()) return labels_[static_cast<uint32_t>(value)];
  char number[16];
  // With three labels, 3 shows as "4" and -1 as "0".
  std::snprintf(number, sizeof number, "%d", static_cast<int>(static_cast<int64_t>(value) + 1));
  return QvString(number);
}

bool K47DiscreteDisplayDelegate::ValueToString(int32_t value, int32_t maxNumChars, AAX_CString* valueString) const {
  if (valueString == nullptr) return false;
  const QvString text = Text(value);
  // A negative limit becomes 0 here rather than a huge unsigned number.
  const uint32_t limit = maxNumChars > 0 ? static_cast<uint32_t>(maxNumChars) : 0;
  valueString->Set(text.GetCharCount() >= limit ? text.Left(limit).CStr() : text.CStr());
  return true;
}

bool K47DiscreteDisplayDelegate::ValueToString(int32_t value, AAX_CString* valueString) const {
  if (valueString == nullptr) return false;
  valueString->Set(Text(value).CStr());
  return true;
}

bool K47DiscreteDisplayDelegate::StringToValue(const AAX_CString& valueString, int32_t* value) const {
  if (value == nullptr) return false;
  // Of two equal labels the first one's index is returned; without a match the output keeps its
  // old value.
  for (uint32_t i = 0; i < labels_.GetCount(); ++i)
    if (std::strcmp(labels_[i].CStr(), valueString.Get()) == 0) {
      *value = static_cast<int32_t>(i);
      return true;
    }
  return false;
}
