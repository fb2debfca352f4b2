/*
 * Finds the first Xft.dpi line in the resource text and divides its number by 96, so 144 gives
 * 1.5.
 */
#include "standalone/editor/content_scale.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

constexpr double kBaseDpi = 96.0;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

float ContentScaleFromResources(const std::string& resources) {
  std::istringstream lines(resources);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string value = Trimmed(line.substr(colon + 1));
    char* end = nullptr;
    const double dpi = std::strtod(value.c_str(), &end);
    // Text after the number, as in "96dpi", or a value that is not positive and finite gives 1.0
    // at once; later lines are not tried.
    if (value.empty() || *end != '\0' || !std::isfinite(dpi) || dpi <= 0.0) return 1.0f;
    return static_cast<float>(dpi / kBaseDpi);
  }
  return 1.0f;
}
