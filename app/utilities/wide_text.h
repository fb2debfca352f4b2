// UTF-8 and UTF-16 copies for the framework's callers that speak UTF-16
// (host names, the dialog layer's older callers), on the foundation's
// converters. Copies come from malloc; the caller frees them with free().
#pragma once

#include "foundation/qv_string.h"  // QvMakeWideString

// "" for null or empty input.
char* QvWideToUtf8(const char16_t* text);
// An empty text for null.
char16_t* QvUtf8ToWide(const char* text);
QvString QvStringFromWide(const char16_t* text);
