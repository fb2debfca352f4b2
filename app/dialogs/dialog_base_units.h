// Dialog units and the pixels they stand for. The base units come from the
// dialog's font as the system dialog manager measures them: x is the mean
// width of "A".."Z" and "a".."z" rounded up by half, y the font's line
// height; one horizontal dialog unit is x / 4 pixels, one vertical y / 8.
// "MS Shell Dlg" (and an empty face) is drawn as DejaVu Sans; points are
// at 96 pixels per inch.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_font.h"
#include "gui/toolkit/draw/zq_rect.h"

struct QvDlgBaseUnits {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const QvDlgBaseUnits&, const QvDlgBaseUnits&) = default;
};

// The face a template's font is drawn with.
ZqFont QvDlgFont(const char* face);
// The em size in pixels of points.
int32_t QvDlgFontPixels(int32_t points);
// Measured once per face and size (the graphics runtime must run); what
// QvDlgSetBaseUnits injected, when it did.
QvDlgBaseUnits QvDlgGetBaseUnits(const char* face, int32_t points);
// Every later dialog uses these; {0, 0} measures again.
void QvDlgSetBaseUnits(QvDlgBaseUnits units);

// Rounded as the system's conversion rounds (halves away from zero).
int32_t QvDlgUnitsToPixelsX(int32_t units, QvDlgBaseUnits base);
int32_t QvDlgUnitsToPixelsY(int32_t units, QvDlgBaseUnits base);
// x, y, cx, cy in dialog units to a pixel rectangle.
ZqRect QvDlgUnitsToPixels(int32_t x, int32_t y, int32_t cx, int32_t cy, QvDlgBaseUnits base);
