// The display types as python sees them: a sweep of int positions for
// every float type, with the engine value of the position curve, the
// display value of the display curve and both texts.
#include <cstdio>
#include <cstdlib>

#include "tools/probe/probe_main.h"
#include "ui/views/param/k47_display_types.h"

namespace {

struct SweepRange {
  uint32_t type;
  float ymin, ymax;
};

// One engine range per float type, as the product's parameters have them.
const SweepRange kRanges[] = {
    {0, 0.0f, 1.0f},      {1, -60.0f, 12.0f},   {2, -100.0f, 0.0f},  {3, -60.0f, 6.0f},
    {4, -40.0f, 6.0f},    {5, 0.1f, 45.0f},     {6, -40.0f, 3.0f},   {7, -60.0f, 18.0f},
    {8, 19.9f, 20100.0f}, {8, 19.9f, 1000.0f},  {9, 0.0f, 2.0f},     {10, 0.0f, 1.0f},
    {11, 0.0f, 0.05f},    {12, 0.0f, 10.0f},    {13, 0.1f, 10.0f},   {14, 0.0f, 1.0f},
    {15, 0.0f, 1.0f},     {16, 0.0f, 6.0f},     {17, 0.0f, 0.5f},
};

// Per line, tab-separated: type lo hi ymin ymax E v engine display text,
// text without units.
int Sweep(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : 400;
  for (const SweepRange& r : kRanges) {
    const K47DisplayType& t = K47GetDisplayType(r.type);
    int32_t lo = 0, hi = 0;
    K47FloatIntRange(r.type, r.ymin, r.ymax, -1, &lo, &hi);
    const int64_t span = static_cast<int64_t>(hi) - lo;
    for (int i = 0; i <= steps; ++i) {
      const int32_t v = static_cast<int32_t>(lo + span * i / steps);
      const double engine = K47CurveToEngine(t.curve, v, lo, hi, r.ymin, r.ymax);
      const float display = static_cast<float>(
          K47CurveToEngine(t.curve, v, lo, hi, t.displayFactor * r.ymin, t.displayFactor * r.ymax));
      char text[kZqValueTextSize] = "";
      char bare[kZqValueTextSize] = "";
      if (t.formatter) {
        t.formatter(display, true, text, nullptr, nullptr);
        t.formatter(display, false, bare, nullptr, nullptr);
      }
      std::printf("%u\t%d\t%d\t%.9g\t%.9g\t%d\t%d\t%.17g\t%.9g\t%s\t%s\n", r.type, lo, hi, r.ymin, r.ymax,
                  K47FineDivisor(t, r.ymax), v, engine, display, text, bare);
    }
  }
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"sweep", "sweep [STEPS]: per float display type, a sweep of int positions and their values and texts",
     Sweep},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_ui_views_probe", kCommands, argc, argv); }
