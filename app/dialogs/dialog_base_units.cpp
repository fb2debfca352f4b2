/*
 * Turns dialog units into pixels from two numbers per font. QvDlgGetBaseUnits hands out the
 * injected pair if both its parts are positive, else it measures text on a 1 x 1 drawing context
 * and keeps the result. One lock guards the injected pair and the cache, and it is held while
 * measuring. The conversions read no shared state: the caller passes the base units in.
 */
#include "app/dialogs/dialog_base_units.h"

#include <strings.h>

#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

namespace {

std::mutex gLock;
QvDlgBaseUnits gInjected;
std::map<std::pair<std::string, int32_t>, QvDlgBaseUnits> gMeasured;

// The product is taken in 64 bits so that it cannot overflow. Half the denominator is added away
// from zero: -3 * 6 / 4 is -4.5 and gives -5.
int32_t MulDivRounded(int32_t value, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return 0;
  const int64_t product = static_cast<int64_t>(value) * numerator;
  const int64_t half = denominator / 2;
  return static_cast<int32_t>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

QvDlgBaseUnits Measure(const char* face, int32_t points) {
  QvDlgBaseUnits units{6, 13};
  auto context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  if (!context) return units;
  context->SetFont(QvDlgFont(face), QvDlgFontPixels(points));
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int32_t width = context->MeasureText(kLetters, sizeof kLetters - 1);
  const int32_t height =
      static_cast<int32_t>(std::lround(context->GetFontAscent() + context->GetFontDescent()));
  // Dividing by 26 gives twice the mean width, which is then halved upwards: 338 / 26 = 13, and
  // (13 + 1) / 2 = 7.
  if (width > 0) units.x = (width / 26 + 1) / 2;
  if (height > 0) units.y = height;
  return units;
}

}  // namespace

ZqFont QvDlgFont(const char* face) {
  if (!face || !*face || strcasecmp(face, "MS Shell Dlg") == 0 || strcasecmp(face, "MS Shell Dlg 2") == 0 ||
      strcasecmp(face, "MS Sans Serif") == 0) {
    return ZqFont("DejaVu Sans", kZqFamilyVariable);
  }
  return ZqFont(face, kZqFamilyVariable);
}

int32_t QvDlgFontPixels(int32_t points) { return MulDivRounded(points, 96, 72); }

QvDlgBaseUnits QvDlgGetBaseUnits(const char* face, int32_t points) {
  std::lock_guard<std::mutex> hold(gLock);
  if (gInjected.x > 0 && gInjected.y > 0) return gInjected;
  // Keyed by the resolved face, so the aliases that QvDlgFont maps to one font share an entry.
  const std::pair<std::string, int32_t> key(QvDlgFont(face).FaceName(), points);
  auto it = gMeasured.find(key);
  if (it == gMeasured.end()) it = gMeasured.emplace(key, Measure(face, points)).first;
  return it->second;
}

void QvDlgSetBaseUnits(QvDlgBaseUnits units) {
  std::lock_guard<std::mutex> hold(gLock);
  gInjected = units;
}

int32_t QvDlgUnitsToPixelsX(int32_t units, QvDlgBaseUnits base) { return MulDivRounded(units, base.x, 4); }
int32_t QvDlgUnitsToPixelsY(int32_t units, QvDlgBaseUnits base) { return MulDivRounded(units, base.y, 8); }

// With base.x 6, x 1 and cx 1 give the edges 2 and 3, one pixel apart, though a width of 1
// converted alone would give 2.
ZqRect QvDlgUnitsToPixels(int32_t x, int32_t y, int32_t cx, int32_t cy, QvDlgBaseUnits base) {
  // Each edge converts on its own, so neighbours that touch in dialog units
  // touch in pixels.
  return ZqRect(QvDlgUnitsToPixelsX(x, base), QvDlgUnitsToPixelsY(y, base), QvDlgUnitsToPixelsX(x + cx, base),
                QvDlgUnitsToPixelsY(y + cy, base));
}
