/*
 * Prints the spring's low-pass coefficients as text, or streams a sample file through a hosted
 * spring block, returning 2 for wrong arguments and 1 when reading, engine setup or writing fails.
 */
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/blocks/spring_lowpass.h"
#include "engine/blocks/tests/host/block_host.h"
#include "probe.h"

int probe_springLowpass(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: spring-lowpass\n");
    return 2;
  }
  for (const SpbSpringSection& s : spb_springLowpass)
    std::printf("%.9g %.9g %.9g %.9g %.9g\n", s.b0, s.b1, s.b2, s.c1, s.c2);
  return 0;
}

// The input is padded with zeros to whole blocks; the output keeps the
// input's length.
int probe_spring(int argc, char** argv) {
  // argv[0] is the command's own slot, so 5 would mean FC without Q and is refused.
  if (argc != 3 && argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: spring IN OUT [STAGES [FC Q]]\n");
    return 2;
  }
  std::vector<float> in;
  if (!iw_readFloats(argv[1], &in)) return 1;
  BlockHost_Engine engine{};
  if (blockHost_start(&engine) != TORSACORE_OK) return 1;
  BlockHost_Block spring{};
  if (blockHost_place(&engine, &spring, 1145) != TORSACORE_OK) return 1;
  if (argc >= 4) blockHost_setFloat(&spring, 2, std::strtof(argv[3], nullptr));
  // Q goes first: a frequency set while Q is still 0 leaves the allpass coefficients at 0.
  if (argc == 6) {
    blockHost_setFloat(&spring, 1, std::strtof(argv[5], nullptr));
    blockHost_setFloat(&spring, 0, std::strtof(argv[4], nullptr));
  }
  const size_t half = BLOCKHOST_N / 2;
  std::vector<float> out;
  for (size_t at = 0; at < in.size(); at += half) {
    // Half-rate samples sit in the even slots, so with 16-slot blocks 20 samples take three
    // blocks, the last holding 4 samples and 4 zeros.
    for (size_t j = 0; j < half; ++j) blockHost_in(&spring, 0)[2 * j] = at + j < in.size() ? in[at + j] : 0.0f;
    blockHost_process(&spring);
    for (size_t j = 0; j < half && at + j < in.size(); ++j) out.push_back(blockHost_out(&spring, 0)[2 * j]);
  }
  blockHost_remove(&spring);
  blockHost_stop(&engine);
  return iw_writeFloats(argv[2], out) ? 0 : 1;
}
