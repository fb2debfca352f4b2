#include "foundation/qv_format_check.h"

#include <cstring>

namespace {

// One conversion as the arguments see it: '*' widths and precisions take an
// int each, then the value of the argument class for the length modifier.
struct Conversion {
  bool starWidth = false;
  bool starPrecision = false;
  char length[3] = {0, 0, 0};
  char kind = 0;  // 'i' integer, 'f' floating, 's' text, 'p' pointer, 'n' count, 'c' character
};

// Reads the conversion after a '%' at *p (which points past it); false for a
// malformed one. A "%%" gives kind 0.
bool ReadConversion(const char*& p, Conversion& c, bool& numbered) {
  if (*p == '%') {
    ++p;
    return true;
  }
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  if (*p == '$' && p != digits) {
    numbered = true;
    return false;
  }
  p = digits;
  while (*p != 0 && std::strchr("-+ #0'I", *p) != nullptr) ++p;
  if (*p == '*') {
    c.starWidth = true;
    ++p;
  } else {
    while (*p >= '0' && *p <= '9') ++p;
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      c.starPrecision = true;
      ++p;
    } else {
      while (*p >= '0' && *p <= '9') ++p;
    }
  }
  int n = 0;
  while (*p != 0 && std::strchr("hlLqjzZt", *p) != nullptr) {
    if (n == 2) return false;
    c.length[n++] = *p++;
  }
  switch (*p) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      c.kind = 'i';
      break;
    case 'c':
      c.kind = c.length[0] == 'l' ? 'C' : 'c';
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      c.kind = 'f';
      break;
    case 's':
      c.kind = c.length[0] == 'l' ? 'S' : 's';
      break;
    case 'p':
      c.kind = 'p';
      break;
    case 'n':
      c.kind = 'n';
      break;
    default:
      return false;
  }
  ++p;
  return true;
}

bool Same(const Conversion& a, const Conversion& b) {
  return a.kind == b.kind && a.starWidth == b.starWidth && a.starPrecision == b.starPrecision &&
         std::memcmp(a.length, b.length, sizeof a.length) == 0;
}

// The next conversion that takes arguments, or kind 0 at the end; false for
// a malformed text.
bool Next(const char*& p, Conversion& c, bool& numbered) {
  for (;;) {
    p = std::strchr(p, '%');
    if (p == nullptr) {
      c = Conversion();
      return true;
    }
    ++p;
    c = Conversion();
    if (!ReadConversion(p, c, numbered)) return false;
    if (c.kind != 0) return true;
  }
}

}  // namespace

bool QvFormatConversionsMatch(const char* candidate, const char* reference) {
  if (candidate == nullptr || reference == nullptr) return false;
  const char* a = candidate;
  const char* b = reference;
  for (;;) {
    Conversion ca;
    Conversion cb;
    bool numbered = false;
    if (!Next(a, ca, numbered) || !Next(b, cb, numbered)) return false;
    if (ca.kind == 'n' || !Same(ca, cb)) return false;
    if (ca.kind == 0) return a == nullptr && b == nullptr;
  }
}

const char* QvPickFormat(const char* candidate, const char* reference) {
  return QvFormatConversionsMatch(candidate, reference) ? candidate : reference;
}
