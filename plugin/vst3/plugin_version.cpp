#include "plugin/vst3/plugin_version.h"

#include <cstdio>

void QvFormatVersionText(const QvModuleRecord* record, char* out, size_t size) {
  if (record == nullptr || out == nullptr || size == 0) return;
  // Each field shows its low byte, as a version resource's words would.
  const unsigned a = record->version[0] & 0xFFu;
  const unsigned b = record->version[1] & 0xFFu;
  const unsigned c = record->version[2] & 0xFFu;
  // Only 1 to 25 give a letter, a to y; 26 wraps to 0 and shows none.
  const unsigned d = (record->version[3] & 0xFFu) % 26u;
  char letter[2] = {d == 0 ? '\0' : static_cast<char>('a' + d - 1), '\0'};
  // Splitting the minor number keeps its leading zero: 7 prints as "07".
  std::snprintf(out, size, "%1u.%1u%1u.%1u%s", a, b / 10, b % 10, c, letter);
}

const char* QvFormatPluginVersion() {
  static char text[64] = {};
  QvFormatVersionText(QvThisModuleRecord(), text, sizeof text);
  return text;
}
