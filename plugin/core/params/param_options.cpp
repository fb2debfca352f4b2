/*
 * Scans newline-separated labels in place, without copying. The views returned point into the
 * caller's text, which must outlive them.
 */
#include "plugin/core/params/param_options.h"

uint32_t QvParamOptionCount(const char* options) {
  if (options == nullptr || options[0] == '\0') return 0;
  uint32_t count = 1;
  for (const char* p = options; *p != '\0'; ++p) {
    if (*p == '\n') ++count;
  }
  return count;
}

std::string_view QvParamOptionLabel(const char* options, uint32_t index) {
  if (options == nullptr || options[0] == '\0') return {};
  const char* start = options;
  for (uint32_t i = 0; i < index; ++i) {
    while (*start != '\0' && *start != '\n') ++start;
    // Stops on the terminator instead of stepping past it, so index 2 of a two-label text gives an
    // empty view.
    if (*start == '\0') return {};
    ++start;
  }
  const char* end = start;
  while (*end != '\0' && *end != '\n') ++end;
  return std::string_view(start, static_cast<size_t>(end - start));
}

std::vector<std::string_view> QvSplitParamOptions(const char* options) {
  std::vector<std::string_view> labels;
  if (options == nullptr || options[0] == '\0') return labels;
  const char* start = options;
  for (const char* p = options;; ++p) {
    // The terminator closes a label as a newline does, which yields the empty last label after a
    // trailing newline and keeps the number of labels equal to QvParamOptionCount.
    if (*p == '\n' || *p == '\0') {
      labels.emplace_back(start, static_cast<size_t>(p - start));
      if (*p == '\0') break;
      start = p + 1;
    }
  }
  return labels;
}
