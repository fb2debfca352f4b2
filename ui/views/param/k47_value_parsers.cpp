/*
 * Turns the text typed into a number edit back into a display value, for frequency and for pan.
 * The two callbacks at the end fit the number edit's parse signature and hand over to the text
 * functions, which answer false for a text they refuse and write the result just before they
 * answer true. Pan text is stripped of spaces, then tried as a centre word, as a side prefix with
 * an amount, and last as an amount with a side letter after it.
 */
#include "ui/views/param/k47_value_parsers.h"

#include <cstring>
#include <string>

#include "gui/widgets/zq_number_text_edit_widget.h"

namespace {

// The spaceless text at most this long; a longer one is refused rather
// than cut into something else.
constexpr size_t kPanTextMax = 31;
constexpr float kPanCentre = 100.0f;
constexpr float kPanSide = 100.0f;

bool IsOneOf(const std::string& s, std::initializer_list<const char*> words) {
  for (const char* w : words) {
    if (s == w) return true;
  }
  return false;
}

// Digits with at most one point, and at least one digit: no sign, no
// exponent, nothing strtod would read besides.
bool ReadDecimal(const std::string& s, size_t* end, double* number) {
  // Reading stops at the first character that does not fit: "12.5%" gives 12.5 with end at the
  // percent sign, and "1.2.3" gives 1.2 with ".3" left over for the caller to refuse.
  size_t i = 0;
  bool digits = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  *end = i;
  return ZqParseNumber(s.substr(0, i).c_str(), number);
}

// The number, then an optional "%", then the rest.
bool ReadAmount(const std::string& s, double* number, std::string* rest) {
  size_t end = 0;
  if (!ReadDecimal(s, &end, number)) return false;
  if (end < s.size() && s[end] == '%') ++end;
  *rest = s.substr(end);
  return true;
}

bool Side(double n, int side, float* out) {
  if (n > kPanSide) return false;
  *out = kPanCentre + static_cast<float>(side * n);
  return true;
}

}  // namespace

bool K47ParseFrequencyText(const char* text, float current, float* out) {
  if (!text) return false;
  if (std::strcmp(text, "Off") == 0 || std::strcmp(text, "off") == 0) {
    *out = current >= 20000.0f ? 20100.0f : 19.9f;
    return true;
  }
  double number = 0;
  if (!ZqParseNumber(text, &number)) return false;
  *out = static_cast<float>(number);
  return true;
}

bool K47ParsePanText(const char* text, float* out) {
  if (!text) return false;
  std::string s;
  for (const char* p = text; *p; ++p) {
    if (*p != ' ') s += *p;
  }
  if (s.size() > kPanTextMax) return false;
  if (IsOneOf(s, {"C", "c", "Center", "center", "CENTER"})) {
    *out = kPanCentre;
    return true;
  }
  struct Prefix {
    const char* word;
    int side;
  };
  // Longest first, so that "Left" is not read as "L" and "eft".
  static const Prefix kPrefixes[] = {{"Left", -1}, {"left", -1}, {"LEFT", -1}, {"Right", 1}, {"right", 1},
                                     {"RIGHT", 1}, {"L", -1},    {"l", -1},    {"R", 1},     {"r", 1}};
  double n = 0;
  std::string rest;
  for (const Prefix& p : kPrefixes) {
    const size_t length = std::strlen(p.word);
    if (s.compare(0, length, p.word) != 0) continue;
    // Once a prefix matches, its answer is final. "L20%" gives 100 - 20 = 80, while "L20R" is
    // refused because something is left after the amount.
    return ReadAmount(s.substr(length), &n, &rest) && rest.empty() && Side(n, p.side, out);
  }
  if (!ReadAmount(s, &n, &rest)) return false;
  if (rest.empty()) {
    // An amount without a side could mean left or right, so nothing but 0 passes here.
    if (n != 0) return false;
    *out = kPanCentre;
    return true;
  }
  if (rest == "L" || rest == "l") return Side(n, -1, out);
  if (rest == "R" || rest == "r") return Side(n, 1, out);
  return false;
}

bool K47FrequencyParser(const char* text, float* number, ZqWidget* widget, void*) {
  // Without a widget current is 0, so "Off" gives 19.9.
  return K47ParseFrequencyText(text, widget ? widget->GetDisplayValue() : 0.0f, number);
}

bool K47PanParser(const char* text, float* number, ZqWidget*, void*) { return K47ParsePanText(text, number); }
