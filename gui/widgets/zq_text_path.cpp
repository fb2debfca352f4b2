/*
 * Splits a path into components, replaces the inner ones with dots from left to right, one more
 * per try, and measures each joined result. The first that fits wins. If none does, the first
 * component goes too; the last is never replaced.
 */
#include "gui/widgets/zq_text_path.h"

#include <vector>

#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

struct Component {
  std::string_view text;
  bool replaced = false;
};

std::string Join(const std::vector<Component>& parts, char separator) {
  std::string out;
  for (size_t k = 0; k < parts.size(); ++k) {
    // A run of replaced components shows as one "...".
    if (parts[k].replaced && k > 0 && parts[k - 1].replaced) continue;
    if (k > 0) out += separator;
    out += parts[k].replaced ? std::string_view("...") : parts[k].text;
  }
  return out;
}

}  // namespace

bool ZqShortenPath(ZqDrawContext& context, std::string_view path, int32_t available, std::string* shortened) {
  shortened->clear();
  const size_t first = path.find_first_of("\\/");
  if (first == std::string_view::npos) return false;
  const char separator = path[first];
  std::vector<Component> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = path.find_first_of("\\/", from);
    parts.push_back({path.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from)});
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  // Empty components at either end come from leading or trailing separators and stay:
  // "/usr/lib/x/" splits into "", usr, lib, x, "", so i is 1 and j ends at 3.
  size_t i = 0;
  while (i < parts.size() && parts[i].text.empty()) ++i;
  size_t j = parts.size();
  while (j > i && parts[j - 1].text.empty()) --j;
  if (j == i) return false;  // separators only
  --j;
  auto fits = [&](const std::string& candidate) {
    return context.MeasureText(candidate.data(), static_cast<int32_t>(candidate.size())) < available;
  };
  for (size_t k = i + 1; k < j; ++k) {
    parts[k].replaced = true;
    std::string candidate = Join(parts, separator);
    if (fits(candidate)) {
      *shortened = std::move(candidate);
      return true;
    }
  }
  // The whole middle is replaced by now, so the first component joins the same run: "C:/a/b/f"
  // becomes ".../f". A path with a single component has i equal to j and is left alone.
  if (i < j) {
    parts[i].replaced = true;
    std::string candidate = Join(parts, separator);
    if (fits(candidate)) {
      *shortened = std::move(candidate);
      return true;
    }
  }
  return false;
}
