// A real FFT of one fixed even size, for the convolution blocks.
//
// Neither direction normalises: forward then backward multiplies a signal
// by the size, and rfft_multiply takes the scale that undoes it. A spectrum
// of n points is n floats in the packed order below; the convolution blocks
// only ever multiply two spectra in that same order and never read bins.
//
//   out[0] = DC (real), out[1] = Nyquist (real),
//   out[2k], out[2k + 1] = real and imaginary part of bin k, k = 1 .. n/2 - 1.
//
// A split setup (rfft_createSplit) gives and takes its spectra in the split
// order, which the vector loops read and write whole:
//
//   out[k] = real part of bin k, k = 0 .. n/2 - 1 (bin 0: DC),
//   out[n/2] = Nyquist (real), out[n/2 + k] = imaginary part of bin k.
//
// A setup owns its own scratch, so one setup serves one user at a time.
// Creating and freeing allocate; the transforms and the product do not.
#pragma once

#include <cstdint>

struct RealFft_Setup;

enum {
  RFFT_ALIGNMENT = 64,  // what rfft_allocFloats aligns to
};

// A setup for size n (even, at least 2); null when n is unusable or memory
// runs out.
RealFft_Setup* rfft_create(int32_t n);
// The same in the split order, for powers of two from 4 up only.
RealFft_Setup* rfft_createSplit(int32_t n);
// A split setup of 128 points whose whole forward transform and backward
// second half run on a kernel that keeps all the points in registers: the
// split order's spectra and scale, within float rounding of a split setup's
// (not its bits). The full backward transform and the steps are a split
// setup's. Null for any other n.
RealFft_Setup* rfft_createGrid(int32_t n);
// A setup of 512 points whose transforms, whole and in rfft_stepCount
// steps, run as four 64-point transforms on that kernel and one radix-4
// step: within float rounding of a split setup's, but its spectra lie in
// the quarter order, each bin where the quarters' transforms leave it:
//
//   out[64 j + q] = real part of bin 4 q + j (j = 0..3, q = 0..63; out[0]:
//   DC), out[256] = Nyquist (real), out[256 + 64 j + q] = imaginary part.
//
// Products of two such spectra are summed as split ones are (DC and
// Nyquist in the same places). Null for any other n.
RealFft_Setup* rfft_createQuartered(int32_t n);
void rfft_free(RealFft_Setup* setup);  // null is fine

// n real samples to a packed spectrum of n floats. in and out may not overlap.
void rfft_forward(RealFft_Setup* setup, const float* in, float* out);
// A packed spectrum of n floats to n real samples (n times the signal whose
// forward transform it is). in and out may not overlap.
void rfft_backward(RealFft_Setup* setup, const float* in, float* out);
// Only the last n / 2 of those samples, into out's n / 2 floats, for a
// setup of a power of two (a split one is always); any other does nothing.
void rfft_backwardSecondHalf(RealFft_Setup* setup, const float* in, float* out);

// The transforms in steps, for a caller that spreads one transform over
// several calls: steps 0 .. rfft_stepCount - 1 in order, with the same in
// and out each time; step 0 reads in, the last step writes out, and between
// them the setup's scratch holds the work.
int32_t rfft_stepCount(const RealFft_Setup* setup);
// Setups created after this run every pass alone, not the later ones in
// pairs: the same results, for tests that hold the two equal.
void rfft_selectSinglePasses(bool single);
void rfft_forwardStep(RealFft_Setup* setup, const float* in, float* out, int32_t step);
void rfft_backwardStep(RealFft_Setup* setup, const float* in, float* out, int32_t step);

// out = a * b * scale, bin by bin, for two packed spectra of n floats; DC and
// Nyquist are multiplied as the real numbers they are. out may be a or b.
void rfft_multiply(const float* a, const float* b, float* out, int32_t n, float scale);

// acc += a * b, bin by bin, for packed spectra of n floats; acc may not be a
// or b.
void rfft_multiplyAdd(const float* a, const float* b, float* acc, int32_t n);

// The same for two spectra in the split order.
void rfft_multiplyAddSplit(const float* a, const float* b, float* acc, int32_t n);
// acc += a[r] * b[r] for r = 0 .. count - 1, split spectra: the same sums as
// count calls of rfft_multiplyAddSplit in that order, with acc read and
// written once.
void rfft_multiplyAddSplitParts(const float* const* a, const float* const* b, int32_t count, float* acc,
                                int32_t n);
// The same sums into out as if it held +0.0 everywhere, without reading it.
void rfft_multiplySplitParts(const float* const* a, const float* const* b, int32_t count, float* out, int32_t n);

// count zeroed floats aligned to RFFT_ALIGNMENT; null when memory runs out.
// Free with rfft_freeFloats.
float* rfft_allocFloats(int32_t count);
void rfft_freeFloats(float* floats);
