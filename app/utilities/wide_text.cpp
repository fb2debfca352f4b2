/*
 * Turns the foundation's string conversions into malloc copies or a QvString.
 */
#include "app/utilities/wide_text.h"

#include <cstdlib>
#include <cstring>

char* QvWideToUtf8(const char16_t* text) {
  const QvString utf8 = QvString::FromWide(text);
  // One byte more than the text, so that memcpy takes the terminating zero along.
  const size_t bytes = utf8.GetByteLength() + 1;
  char* out = static_cast<char*>(std::malloc(bytes));
  if (out == nullptr) throw kQvExceptionNoMemory;
  std::memcpy(out, utf8.CStr(), bytes);
  return out;
}

char16_t* QvUtf8ToWide(const char* text) { return QvString::Borrow(text ? text : "").ToWide(); }

QvString QvStringFromWide(const char16_t* text) { return QvString::FromWide(text); }
