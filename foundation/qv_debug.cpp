/*
 * Formats a message into a QvString, flattens its line breaks and writes it to standard error.
 * When formatting fails or a QvString call throws eQvException, the line is dropped.
 */
#include "foundation/qv_debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/qv_string.h"

void QvDebugPrint(const char* format, ...) {
  QvString line;
  va_list args;
  va_start(args, format);
  bool ok;
  // Caught here so that va_end still runs.
  try {
    ok = line.FormatV(format, args);
  } catch (eQvException) {
    ok = false;
  }
  va_end(args);
  if (!ok) return;
  try {
    char* text = line.GetWritableBuffer();
    // Trailing breaks are cut first; otherwise they would turn into trailing spaces below.
    size_t length = line.GetByteLength();
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) text[--length] = 0;
    for (size_t i = 0; i < length; ++i) {
      if (text[i] == '\n' || text[i] == '\r') text[i] = ' ';
    }
    // The text was shortened through the raw pointer, so the lengths are refreshed before Append
    // relies on them.
    line.UpdateLengths();
    line.Append("\n");
  } catch (eQvException) {
    return;
  }
  // One write per line, so lines from different threads do not interleave.
  std::fwrite(line.CStr(), 1, line.GetByteLength(), stderr);
}
