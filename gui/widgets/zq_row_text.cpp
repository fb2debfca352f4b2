#include "gui/widgets/zq_row_text.h"

#include <cstring>
#include <string_view>

#include "gui/toolkit/draw/zq_font.h"

void ZqCopyRowText(char (&out)[kZqRowTextBytes + 1], const char* text) {
  const std::string_view view = text ? std::string_view(text) : std::string_view();
  const size_t n = ZqUtf8PrefixLength(view, kZqRowTextBytes);
  // The source may be this very record (a row renamed to its own text).
  if (n > 0) std::memmove(out, view.data(), n);
  out[n] = 0;
}

int32_t ZqRowCheckFrame(int32_t state, bool pressed) {
  if (!pressed) return state;
  return state == 1 ? 4 : 3;
}
