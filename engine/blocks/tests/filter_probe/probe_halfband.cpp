// probe halfband COUNT
//
// Prints three responses of COUNT samples each, one line apiece: the 2x
// interpolator's output for a unit impulse at the base rate (2 COUNT
// samples, so the line holds 2 COUNT numbers), and the 2x decimator's output
// for a unit impulse at the high rate on an even sample and on an odd one.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/blocks/oversampling.h"
#include "filter_probe.h"

namespace {

void printLine(const std::vector<float>& v) {
  for (size_t i = 0; i < v.size(); ++i) std::printf(i == 0 ? "%.9g" : " %.9g", v[i]);
  std::printf("\n");
}

}  // namespace

int probe_halfband(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: halfband COUNT\n");
    return 2;
  }
  const long count = std::atol(argv[1]);
  if (count < 2 || count > (1L << 20)) {
    std::fprintf(stderr, "halfband: COUNT out of range\n");
    return 2;
  }
  const int32_t n = static_cast<int32_t>(count);

  std::vector<float> impulse(static_cast<size_t>(2 * n), 0.0f);
  impulse[0] = 1.0f;
  std::vector<float> up(static_cast<size_t>(2 * n));
  float state[SPB_HALFBAND_STATE_WORDS] = {};
  spb_interpolate2x(impulse.data(), up.data(), n, 1, state);
  printLine(up);

  for (int32_t at = 0; at < 2; ++at) {
    std::vector<float> high(static_cast<size_t>(2 * n), 0.0f);
    high[static_cast<size_t>(at)] = 1.0f;
    std::vector<float> down(static_cast<size_t>(n));
    float s[SPB_HALFBAND_STATE_WORDS] = {};
    spb_decimate2x(high.data(), down.data(), n, 1, s);
    printLine(down);
  }
  return 0;
}
