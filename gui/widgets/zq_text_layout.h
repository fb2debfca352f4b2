// Breaking a text item's text into lines: one line, or word wrap at spaces
// and line feeds to a width. Nothing is cached: every draw and measurement
// lays the text out again, one MeasureText per break point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/toolkit/draw/zq_point.h"

class ZqDrawContext;

struct ZqTextLine {
  size_t start = 0;   // byte offset in the text
  size_t length = 0;  // bytes, without the break that ended the line
  int32_t width = 0;  // as measured
};

struct ZqTextLayout {
  std::vector<ZqTextLine> lines;
  bool singleLine = true;
  float ascent = 0;
  float descent = 0;
  float lineSpacing = 0;
  // The widest line by the whole lines' height.
  ZqPoint size;
};

// On the font already selected in context. A multi-line text that fits
// width and holds no line end stays one line. An empty text has no lines.
void ZqLayOutText(ZqDrawContext& context, std::string_view text, bool multiLine, int32_t width,
                  ZqTextLayout* layout);
