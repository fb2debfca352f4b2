// probe rfft forward|backward IN OUT
//
// forward: each 2048-sample frame of IN becomes its packed spectrum (DC,
// Nyquist, then real and imaginary part of bins 1..1023). backward: each
// packed spectrum becomes 2048 samples, unnormalised.
#include <cstdio>
#include <cstring>

#include "engine/blocks/real_fft.h"
#include "probe.h"

int probe_rfft(int argc, char** argv) {
  constexpr int32_t n = 2048;
  const bool forward = argc == 4 && std::strcmp(argv[1], "forward") == 0;
  const bool backward = argc == 4 && std::strcmp(argv[1], "backward") == 0;
  if (!forward && !backward) {
    std::fprintf(stderr, "usage: rfft forward|backward IN OUT\n");
    return 2;
  }
  std::vector<float> in;
  if (!iw_readFloats(argv[2], &in)) return 1;
  if (in.size() % n != 0) {
    std::fprintf(stderr, "rfft: IN holds %zu floats, not whole frames of %d\n", in.size(), n);
    return 1;
  }
  RealFft_Setup* setup = rfft_create(n);
  float* a = rfft_allocFloats(n);
  float* b = rfft_allocFloats(n);
  if (setup == nullptr || a == nullptr || b == nullptr) {
    std::fprintf(stderr, "rfft: out of memory\n");
    return 1;
  }
  std::vector<float> out(in.size());
  for (size_t at = 0; at < in.size(); at += n) {
    std::memcpy(a, &in[at], n * sizeof(float));
    if (forward)
      rfft_forward(setup, a, b);
    else
      rfft_backward(setup, a, b);
    std::memcpy(&out[at], b, n * sizeof(float));
  }
  rfft_freeFloats(a);
  rfft_freeFloats(b);
  rfft_free(setup);
  return iw_writeFloats(argv[3], out) ? 0 : 1;
}
