// The record that collects a libxml2 parse error instead of letting the
// library print it, and the structured-error callback that fills it.
#pragma once

#include <cstdint>

struct _xmlError;

struct QvXmlErrorRecord {
  int32_t line = 0;
  char message[256] = {};  // at most 255 characters, NUL-terminated
};

// libxml2 structured-error callback; context is a QvXmlErrorRecord.
extern "C" void QvXmlErrorHandler(void* context, _xmlError* error);
