// Diagnostics: printf-style lines for whoever watches the process's debug
// output. Here that is standard error, one line per call.
#pragma once

// Formats and writes one line. Line breaks inside the message become spaces,
// so text that came from outside cannot forge further lines; a missing final
// line feed is added.
void QvDebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
