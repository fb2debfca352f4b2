// The real FFT against KissFFT's real transforms, the transform the blocks
// ran on before, at every size the blocks use and the small ones between.
#include <gtest/gtest.h>
#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/blocks/real_fft.h"

namespace {

std::vector<float> noise(int32_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> v(static_cast<size_t>(n));
  for (float& s : v) s = u(rng);
  return v;
}

// KissFFT's spectrum in the packed order.
std::vector<float> kissForward(const std::vector<float>& x) {
  const int32_t n = static_cast<int32_t>(x.size());
  kiss_fftr_cfg cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
  std::vector<kiss_fft_cpx> bins(static_cast<size_t>(n / 2 + 1));
  kiss_fftr(cfg, x.data(), bins.data());
  kiss_fftr_free(cfg);
  std::vector<float> out(x.size());
  out[0] = bins[0].r;
  out[1] = bins[static_cast<size_t>(n / 2)].r;
  for (int32_t k = 1; k < n / 2; ++k) {
    out[2 * k] = bins[k].r;
    out[2 * k + 1] = bins[k].i;
  }
  return out;
}

std::vector<float> kissBackward(const std::vector<float>& packed) {
  const int32_t n = static_cast<int32_t>(packed.size());
  kiss_fftr_cfg cfg = kiss_fftr_alloc(n, 1, nullptr, nullptr);
  std::vector<kiss_fft_cpx> bins(static_cast<size_t>(n / 2 + 1));
  bins[0] = {packed[0], 0.0f};
  bins[static_cast<size_t>(n / 2)] = {packed[1], 0.0f};
  for (int32_t k = 1; k < n / 2; ++k) bins[k] = {packed[2 * k], packed[2 * k + 1]};
  std::vector<float> out(packed.size());
  kiss_fftri(cfg, bins.data(), out.data());
  kiss_fftr_free(cfg);
  return out;
}

// The largest difference over the largest magnitude of the reference.
double relativeError(const float* got, const std::vector<float>& want) {
  double peak = 0.0, error = 0.0;
  for (size_t i = 0; i < want.size(); ++i) {
    peak = std::max(peak, std::fabs(static_cast<double>(want[i])));
    error = std::max(error, std::fabs(static_cast<double>(got[i]) - want[i]));
  }
  return error / peak;
}

class RealFftSize : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    n = GetParam();
    setup = rfft_create(n);
    ASSERT_NE(setup, nullptr);
    in = rfft_allocFloats(n);
    out = rfft_allocFloats(n);
  }
  void TearDown() override {
    rfft_freeFloats(in);
    rfft_freeFloats(out);
    rfft_free(setup);
  }
  int32_t n = 0;
  RealFft_Setup* setup = nullptr;
  float* in = nullptr;
  float* out = nullptr;
};

TEST_P(RealFftSize, ForwardEqualsKissFftToAMillionthOfPeak) {
  std::vector<std::vector<float>> frames = {noise(n, 1), noise(n, 2), std::vector<float>(n, 0.0f),
                                            std::vector<float>(n, 0.5f)};
  frames[2][static_cast<size_t>(n / 3)] = 1.0f;  // an impulse off the grid of any pass
  for (size_t f = 0; f < frames.size(); ++f) {
    std::copy(frames[f].begin(), frames[f].end(), in);
    rfft_forward(setup, in, out);
    EXPECT_LE(relativeError(out, kissForward(frames[f])), 1e-6) << "frame " << f;
  }
}

TEST_P(RealFftSize, BackwardEqualsKissFftToAMillionthOfPeak) {
  for (uint32_t seed = 10; seed < 13; ++seed) {
    const std::vector<float> packed = kissForward(noise(n, seed));
    std::copy(packed.begin(), packed.end(), in);
    rfft_backward(setup, in, out);
    EXPECT_LE(relativeError(out, kissBackward(packed)), 1e-6) << "seed " << seed;
  }
}

TEST_P(RealFftSize, ForwardThenBackwardGivesTheSignalTimesTheSize) {
  const std::vector<float> x = noise(n, 20);
  std::copy(x.begin(), x.end(), in);
  float* spectrum = rfft_allocFloats(n);
  rfft_forward(setup, in, spectrum);
  rfft_backward(setup, spectrum, out);
  for (int32_t i = 0; i < n; ++i) ASSERT_NEAR(out[i] / n, x[i], 1e-5f) << i;
  rfft_freeFloats(spectrum);
}

// 2048 is the convolution blocks' size; the others are the kernel's smaller
// powers of two; 12 and 6 stay on KissFFT.
INSTANTIATE_TEST_SUITE_P(Sizes, RealFftSize, ::testing::Values(4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 12, 6),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           // Appended rather than "N" + ...: g++ 12 at -O3 warns of
                           // overlapping copies inside that concatenation.
                           std::string name = "N";
                           name += std::to_string(info.param);
                           return name;
                         });

// A packed spectrum in the split order.
std::vector<float> splitOf(const std::vector<float>& packed) {
  const size_t m = packed.size() / 2;
  std::vector<float> split(packed.size());
  split[0] = packed[0];
  split[m] = packed[1];
  for (size_t k = 1; k < m; ++k) {
    split[k] = packed[2 * k];
    split[m + k] = packed[2 * k + 1];
  }
  return split;
}

// The split setup: the same transforms, each spectrum in the split order,
// and the product summed bin by bin in it, at every power of two the kernel
// takes (the convolution's 128 and 512 among them).
class RealFftSplit : public ::testing::TestWithParam<int32_t> {};

TEST_P(RealFftSplit, TransformsAndProductsMatchThePackedOrder) {
  const int32_t n = GetParam();
  RealFft_Setup* split = rfft_createSplit(n);
  ASSERT_NE(split, nullptr);
  float* in = rfft_allocFloats(n);
  float* out = rfft_allocFloats(n);
  for (uint32_t seed = 40; seed < 43; ++seed) {
    const std::vector<float> x = noise(n, seed);
    std::copy(x.begin(), x.end(), in);
    rfft_forward(split, in, out);
    EXPECT_LE(relativeError(out, splitOf(kissForward(x))), 1e-6) << "forward, seed " << seed;
    const std::vector<float> packed = kissForward(noise(n, seed + 10));
    const std::vector<float> bins = splitOf(packed);
    std::copy(bins.begin(), bins.end(), in);
    rfft_backward(split, in, out);
    EXPECT_LE(relativeError(out, kissBackward(packed)), 1e-6) << "backward, seed " << seed;
  }
  // Bin 0's two places are DC and Nyquist, multiplied as the reals they are.
  const std::vector<float> a = noise(n, 50), b = noise(n, 51), acc = noise(n, 52);
  std::vector<float> packedAcc = acc, splitAcc = splitOf(acc);
  rfft_multiplyAdd(a.data(), b.data(), packedAcc.data(), n);
  const std::vector<float> sa = splitOf(a), sb = splitOf(b);
  rfft_multiplyAddSplit(sa.data(), sb.data(), splitAcc.data(), n);
  EXPECT_LE(relativeError(splitAcc.data(), splitOf(packedAcc)), 1e-6);
  rfft_freeFloats(in);
  rfft_freeFloats(out);
  rfft_free(split);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RealFftSplit, ::testing::Values(4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           std::string name = "N";
                           name += std::to_string(info.param);
                           return name;
                         });

// Passes run in pairs after the first two; a setup made with every pass
// alone gives the same bits, whole or in steps, both ways and both orders.
class RealFftPairs : public ::testing::TestWithParam<int32_t> {};

std::vector<float> transformed(int32_t n, bool split, bool single, bool stepped, bool backward) {
  rfft_selectSinglePasses(single);
  RealFft_Setup* setup = split ? rfft_createSplit(n) : rfft_create(n);
  rfft_selectSinglePasses(false);
  EXPECT_NE(setup, nullptr);
  if (setup == nullptr) return {};
  const std::vector<float> x = noise(n, 77);
  std::vector<float> out(static_cast<size_t>(n));
  if (stepped) {
    const int32_t steps = rfft_stepCount(setup);
    for (int32_t step = 0; step < steps; ++step) {
      if (backward) {
        rfft_backwardStep(setup, x.data(), out.data(), step);
      } else {
        rfft_forwardStep(setup, x.data(), out.data(), step);
      }
    }
  } else if (backward) {
    rfft_backward(setup, x.data(), out.data());
  } else {
    rfft_forward(setup, x.data(), out.data());
  }
  rfft_free(setup);
  return out;
}

TEST_P(RealFftPairs, PairedPassesGiveTheBitsOfSinglePasses) {
  const int32_t n = GetParam();
  for (int32_t form = 0; form < 8; ++form) {
    const bool split = (form & 1) != 0, stepped = (form & 2) != 0, backward = (form & 4) != 0;
    const std::vector<float> single = transformed(n, split, true, stepped, backward);
    const std::vector<float> paired = transformed(n, split, false, stepped, backward);
    ASSERT_EQ(single.size(), paired.size());
    EXPECT_EQ(std::memcmp(single.data(), paired.data(), single.size() * sizeof(float)), 0)
        << "split " << split << ", stepped " << stepped << ", backward " << backward;
  }
}

// A whole transform does in one run what its steps do one at a time (its
// first pass reads the samples as they lie where it can): the same bits,
// both ways and both orders.
TEST_P(RealFftPairs, AWholeTransformGivesTheBitsOfItsSteps) {
  const int32_t n = GetParam();
  for (int32_t form = 0; form < 4; ++form) {
    const bool split = (form & 1) != 0, backward = (form & 2) != 0;
    const std::vector<float> whole = transformed(n, split, false, false, backward);
    const std::vector<float> stepped = transformed(n, split, false, true, backward);
    ASSERT_EQ(whole.size(), stepped.size());
    EXPECT_EQ(std::memcmp(whole.data(), stepped.data(), whole.size() * sizeof(float)), 0)
        << "split " << split << ", backward " << backward;
  }
}

// The backward transform's second half alone is the second half of the
// whole one, to the bit, in both orders, passes in pairs or alone.
TEST_P(RealFftPairs, TheSecondHalfAloneIsTheSecondHalfOfTheWhole) {
  const int32_t n = GetParam();
  const std::vector<float> x = noise(n, 78);
  for (int32_t form = 0; form < 4; ++form) {
    const bool split = (form & 1) != 0, single = (form & 2) != 0;
    rfft_selectSinglePasses(single);
    RealFft_Setup* setup = split ? rfft_createSplit(n) : rfft_create(n);
    rfft_selectSinglePasses(false);
    ASSERT_NE(setup, nullptr);
    std::vector<float> whole(static_cast<size_t>(n)), half(static_cast<size_t>(n / 2), 7.0f);
    rfft_backward(setup, x.data(), whole.data());
    rfft_backwardSecondHalf(setup, x.data(), half.data());
    rfft_free(setup);
    EXPECT_EQ(std::memcmp(whole.data() + n / 2, half.data(), half.size() * sizeof(float)), 0)
        << "split " << split << ", single " << single;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RealFftPairs, ::testing::Values(4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           std::string name = "N";
                           name += std::to_string(info.param);
                           return name;
                         });

// Several products summed into one spectrum at once give the bits of as
// many calls one after the other, for every count the convolution uses and
// sizes whose bins do not fill whole vectors.
TEST(RealFft, ProductsSummedTogetherGiveTheBitsOfOneAtATime) {
  for (int32_t n : {4, 8, 16, 128, 512}) {
    for (int32_t count = 1; count <= 7; ++count) {
      std::vector<std::vector<float>> a, b;
      std::vector<const float*> pa, pb;
      for (int32_t r = 0; r < count; ++r) {
        a.push_back(noise(n, 100 + r));
        b.push_back(noise(n, 200 + r));
      }
      for (int32_t r = 0; r < count; ++r) {
        pa.push_back(a[r].data());
        pb.push_back(b[r].data());
      }
      std::vector<float> one = noise(n, 300), together = one;
      for (int32_t r = 0; r < count; ++r) rfft_multiplyAddSplit(pa[r], pb[r], one.data(), n);
      rfft_multiplyAddSplitParts(pa.data(), pb.data(), count, together.data(), n);
      EXPECT_EQ(std::memcmp(one.data(), together.data(), one.size() * sizeof(float)), 0) << n << " " << count;
    }
  }
}

// The sums made into an area taken as zeros, without reading it, are the
// bits of the same products added to an area of +0.0.
TEST(RealFft, ProductsSummedFromZeroGiveTheBitsOfAddingToZeros) {
  for (int32_t n : {4, 8, 16, 128, 512}) {
    for (int32_t count = 1; count <= 7; ++count) {
      std::vector<std::vector<float>> a, b;
      std::vector<const float*> pa, pb;
      for (int32_t r = 0; r < count; ++r) {
        a.push_back(noise(n, 400 + r));
        b.push_back(noise(n, 500 + r));
      }
      for (int32_t r = 0; r < count; ++r) {
        pa.push_back(a[r].data());
        pb.push_back(b[r].data());
      }
      std::vector<float> added(static_cast<size_t>(n), 0.0f), made = noise(n, 600);
      rfft_multiplyAddSplitParts(pa.data(), pb.data(), count, added.data(), n);
      rfft_multiplySplitParts(pa.data(), pb.data(), count, made.data(), n);
      EXPECT_EQ(std::memcmp(added.data(), made.data(), added.size() * sizeof(float)), 0) << n << " " << count;
    }
  }
}

TEST(RealFft, PairsTakeFewerSteps) {
  rfft_selectSinglePasses(true);
  RealFft_Setup* single = rfft_create(512);
  rfft_selectSinglePasses(false);
  RealFft_Setup* paired = rfft_create(512);
  // 256 points: eight passes alone, or two alone and three pairs.
  EXPECT_EQ(rfft_stepCount(single), 10);
  EXPECT_EQ(rfft_stepCount(paired), 7);
  rfft_free(single);
  rfft_free(paired);
}

TEST(RealFft, TheSplitOrderTakesOnlyPowersOfTwo) {
  EXPECT_EQ(rfft_createSplit(12), nullptr);
  EXPECT_EQ(rfft_createSplit(2), nullptr);
  EXPECT_EQ(rfft_createSplit(0), nullptr);
}

TEST(RealFft, MultiplyInPlaceEqualsMultiplyIntoAThirdArray) {
  const int32_t n = 64;
  std::vector<float> a = noise(n, 30), b = noise(n, 31), c(n);
  rfft_multiply(a.data(), b.data(), c.data(), n, 0.5f);
  EXPECT_FLOAT_EQ(c[0], a[0] * b[0] * 0.5f);
  EXPECT_FLOAT_EQ(c[1], a[1] * b[1] * 0.5f);
  EXPECT_NEAR(c[2], (a[2] * b[2] - a[3] * b[3]) * 0.5f, 1e-6f);
  EXPECT_NEAR(c[3], (a[2] * b[3] + a[3] * b[2]) * 0.5f, 1e-6f);
  rfft_multiply(a.data(), b.data(), a.data(), n, 0.5f);
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(a[i], c[i]) << i;
}

TEST(RealFft, MultiplyAddAddsTheProductToWhatIsThere) {
  const int32_t n = 64;
  std::vector<float> a = noise(n, 32), b = noise(n, 33), acc = noise(n, 34), product(n);
  const std::vector<float> before = acc;
  rfft_multiply(a.data(), b.data(), product.data(), n, 1.0f);
  rfft_multiplyAdd(a.data(), b.data(), acc.data(), n);
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(acc[i], before[i] + product[i], 1e-6f) << i;
}

TEST(RealFft, OddOrTooSmallSizesHaveNoSetup) {
  EXPECT_EQ(rfft_create(0), nullptr);
  EXPECT_EQ(rfft_create(7), nullptr);
  EXPECT_EQ(rfft_create(-8), nullptr);
}

}  // namespace

// The grid and quartered setups against the split one, on signals of n
// samples that reach bin 0's two places, the bins that are their own
// mirrors and every lane of the grid.
struct GridCase {
  const char* name;
  std::vector<float> (*signal)(int32_t n, uint32_t seed);
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

std::vector<float> gridNoise(int32_t n, uint32_t seed) {
  return noise(n, seed);
}
std::vector<float> gridImpulse(int32_t n, uint32_t seed) {
  std::vector<float> v(static_cast<size_t>(n), 0.0f);
  v[seed % static_cast<uint32_t>(n)] = 1.0f;
  return v;
}
std::vector<float> gridNyquist(int32_t n, uint32_t seed) {
  std::vector<float> v(static_cast<size_t>(n));
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = (i % 2 == 0 ? 0.75f : -0.25f) + 0.01f * static_cast<float>(seed % 7);
  return v;
}
// One bin of 1 .. n / 2 - 1, with a phase.
std::vector<float> gridTone(int32_t n, uint32_t seed) {
  std::vector<float> v(static_cast<size_t>(n));
  const double k = 1 + seed % static_cast<uint32_t>(n / 2 - 1);
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<float>(std::cos(2.0 * 3.14159265358979 * k * i / n + 0.3));
  return v;
}

const auto kGridCases =
    ::testing::Values(GridCase{"Noise", gridNoise}, GridCase{"Impulse", gridImpulse},
                      GridCase{"Nyquist", gridNyquist}, GridCase{"Tone", gridTone});

std::string gridCaseName(const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); }

class RealFftGrid : public ::testing::TestWithParam<GridCase> {};

// Its spectra are the split setup's, and its backward second half the split
// setup's, to a millionth of peak.
TEST_P(RealFftGrid, TransformsMatchTheSplitSetup) {
  RealFft_Setup* grid = rfft_createGrid(128);
  RealFft_Setup* split = rfft_createSplit(128);
  ASSERT_NE(grid, nullptr);
  float* in = rfft_allocFloats(128);
  float* got = rfft_allocFloats(128);
  float* want = rfft_allocFloats(128);
  for (uint32_t seed : {0u, 5u, 63u, 64u, 71u, 127u}) {
    const std::vector<float> x = GetParam().signal(128, seed);
    std::copy(x.begin(), x.end(), in);
    rfft_forward(grid, in, got);
    rfft_forward(split, in, want);
    EXPECT_LE(relativeError(got, std::vector<float>(want, want + 128)), 1e-6) << "forward, seed " << seed;
    // Its own spectrum back: the second half, 128 times the samples. Half
    // of an impulse's is silent, so the errors are of the whole signal's peak.
    double peak = 0.0;
    for (float v : x) peak = std::max(peak, 128.0 * std::fabs(v));
    std::copy(want, want + 128, in);
    rfft_backwardSecondHalf(grid, in, got);
    rfft_backwardSecondHalf(split, in, want);
    double backward = 0.0, trip = 0.0;
    for (int32_t i = 0; i < 64; ++i) {
      backward = std::max(backward, std::fabs(static_cast<double>(got[i]) - want[i]));
      trip = std::max(trip, std::fabs(static_cast<double>(got[i]) - 128.0 * x[64 + i]));
    }
    EXPECT_LE(backward / peak, 1e-6) << "backward, seed " << seed;
    EXPECT_LE(trip / peak, 1e-6) << "round trip, seed " << seed;
  }
  rfft_freeFloats(in);
  rfft_freeFloats(got);
  rfft_freeFloats(want);
  rfft_free(grid);
  rfft_free(split);
}

// The product of two of its spectra comes back as the circular convolution
// of the signals, as the convolution blocks use it.
TEST_P(RealFftGrid, ProductsGiveTheCircularConvolution) {
  RealFft_Setup* grid = rfft_createGrid(128);
  ASSERT_NE(grid, nullptr);
  float* in = rfft_allocFloats(128);
  float* sx = rfft_allocFloats(128);
  float* sh = rfft_allocFloats(128);
  float* product = rfft_allocFloats(128);
  float* out = rfft_allocFloats(64);
  const std::vector<float> x = GetParam().signal(128, 9), h = noise(128, 77);
  std::copy(x.begin(), x.end(), in);
  rfft_forward(grid, in, sx);
  std::copy(h.begin(), h.end(), in);
  rfft_forward(grid, in, sh);
  const float* a[] = {sx};
  const float* b[] = {sh};
  rfft_multiplySplitParts(a, b, 1, product, 128);
  rfft_backwardSecondHalf(grid, product, out);
  std::vector<float> want(64);
  for (int32_t i = 64; i < 128; ++i) {
    double sum = 0.0;
    for (int32_t j = 0; j < 128; ++j) sum += static_cast<double>(x[j]) * h[(i - j + 128) % 128];
    want[i - 64] = static_cast<float>(128.0 * sum);
  }
  EXPECT_LE(relativeError(out, want), 1e-5);
  for (float* f : {in, sx, sh, product, out}) rfft_freeFloats(f);
  rfft_free(grid);
}

INSTANTIATE_TEST_SUITE_P(Signals, RealFftGrid, kGridCases, gridCaseName);

TEST(RealFft, TheGridTakesOnly128) {
  for (int32_t n : {64, 256, 130, 0}) EXPECT_EQ(rfft_createGrid(n), nullptr) << n;
}

// A split spectrum of 512 floats in the quarter order, and back.
std::vector<float> quarterOrderOf(const float* split) {
  std::vector<float> q(512);
  for (int32_t j = 0; j < 4; ++j) {
    for (int32_t k1 = 0; k1 < 64; ++k1) {
      q[64 * j + k1] = split[4 * k1 + j];
      q[256 + 64 * j + k1] = split[256 + 4 * k1 + j];
    }
  }
  return q;
}

std::vector<float> splitOrderOf(const float* quartered) {
  std::vector<float> s(512);
  for (int32_t j = 0; j < 4; ++j) {
    for (int32_t k1 = 0; k1 < 64; ++k1) {
      s[4 * k1 + j] = quartered[64 * j + k1];
      s[256 + 4 * k1 + j] = quartered[256 + 64 * j + k1];
    }
  }
  return s;
}

class RealFftQuartered : public ::testing::TestWithParam<GridCase> {};

// Its spectra are the split setup's in the quarter order, and its backward
// transform the split setup's, to a millionth of peak; the second half
// alone is the whole one's to the bit.
TEST_P(RealFftQuartered, TransformsMatchTheSplitSetup) {
  RealFft_Setup* quartered = rfft_createQuartered(512);
  RealFft_Setup* split = rfft_createSplit(512);
  ASSERT_NE(quartered, nullptr);
  float* in = rfft_allocFloats(512);
  float* got = rfft_allocFloats(512);
  float* want = rfft_allocFloats(512);
  float* half = rfft_allocFloats(256);
  for (uint32_t seed : {0u, 5u, 63u, 64u, 129u, 255u, 256u, 300u, 511u}) {
    const std::vector<float> x = GetParam().signal(512, seed);
    std::copy(x.begin(), x.end(), in);
    rfft_forward(quartered, in, got);
    rfft_forward(split, in, want);
    EXPECT_LE(relativeError(splitOrderOf(got).data(), std::vector<float>(want, want + 512)), 1e-6)
        << "forward, seed " << seed;
    // The split spectrum back both ways: 512 times the samples.
    const std::vector<float> spectrum = quarterOrderOf(want);
    std::copy(spectrum.begin(), spectrum.end(), in);
    rfft_backward(quartered, in, got);
    rfft_backwardSecondHalf(quartered, in, half);
    EXPECT_EQ(std::memcmp(got + 256, half, 256 * sizeof(float)), 0) << "second half, seed " << seed;
    std::copy(want, want + 512, in);
    rfft_backward(split, in, want);
    double peak = 0.0, backward = 0.0, trip = 0.0;
    for (float v : x) peak = std::max(peak, 512.0 * std::fabs(v));
    for (int32_t i = 0; i < 512; ++i) {
      backward = std::max(backward, std::fabs(static_cast<double>(got[i]) - want[i]));
      trip = std::max(trip, std::fabs(static_cast<double>(got[i]) - 512.0 * x[i]));
    }
    EXPECT_LE(backward / peak, 1e-6) << "backward, seed " << seed;
    EXPECT_LE(trip / peak, 1e-6) << "round trip, seed " << seed;
  }
  for (float* f : {in, got, want, half}) rfft_freeFloats(f);
  rfft_free(quartered);
  rfft_free(split);
}

// Its steps, one call each with the samples gone after the first, give the
// bits of the whole transforms.
TEST_P(RealFftQuartered, StepsGiveTheBitsOfTheWhole) {
  RealFft_Setup* quartered = rfft_createQuartered(512);
  ASSERT_NE(quartered, nullptr);
  const std::vector<float> x = GetParam().signal(512, 3);
  for (bool backward : {false, true}) {
    std::vector<float> in = x, whole(512), stepped(512, 7.0f);
    if (backward) {
      rfft_backward(quartered, in.data(), whole.data());
    } else {
      rfft_forward(quartered, in.data(), whole.data());
    }
    for (int32_t step = 0; step < rfft_stepCount(quartered); ++step) {
      if (backward) {
        rfft_backwardStep(quartered, in.data(), stepped.data(), step);
      } else {
        rfft_forwardStep(quartered, in.data(), stepped.data(), step);
        std::fill(in.begin(), in.end(), 9.0f);
      }
    }
    EXPECT_EQ(std::memcmp(whole.data(), stepped.data(), whole.size() * sizeof(float)), 0) << "backward " << backward;
  }
  rfft_free(quartered);
}

// Products of its spectra, summed as the convolution's far tail sums them,
// come back as the circular convolutions of the signals.
TEST_P(RealFftQuartered, ProductsGiveTheCircularConvolution) {
  RealFft_Setup* quartered = rfft_createQuartered(512);
  ASSERT_NE(quartered, nullptr);
  constexpr int32_t kParts = 3;
  std::vector<std::vector<float>> xs, hs;
  std::vector<float*> spectra;
  std::vector<const float*> a, b;
  float* in = rfft_allocFloats(512);
  for (int32_t r = 0; r < kParts; ++r) {
    xs.push_back(r == 0 ? GetParam().signal(512, 9) : noise(512, 80 + static_cast<uint32_t>(r)));
    hs.push_back(noise(512, 90 + static_cast<uint32_t>(r)));
    for (const std::vector<float>* v : {&xs.back(), &hs.back()}) {
      float* s = rfft_allocFloats(512);
      std::copy(v->begin(), v->end(), in);
      rfft_forward(quartered, in, s);
      spectra.push_back(s);
    }
    a.push_back(spectra[spectra.size() - 2]);
    b.push_back(spectra.back());
  }
  float* product = rfft_allocFloats(512);
  float* out = rfft_allocFloats(256);
  rfft_multiplySplitParts(a.data(), b.data(), 1, product, 512);
  rfft_multiplyAddSplitParts(a.data() + 1, b.data() + 1, kParts - 1, product, 512);
  rfft_backwardSecondHalf(quartered, product, out);
  std::vector<float> want(256);
  for (int32_t i = 256; i < 512; ++i) {
    double sum = 0.0;
    for (int32_t r = 0; r < kParts; ++r) {
      for (int32_t j = 0; j < 512; ++j) sum += static_cast<double>(xs[r][j]) * hs[r][(i - j + 512) % 512];
    }
    want[i - 256] = static_cast<float>(512.0 * sum);
  }
  EXPECT_LE(relativeError(out, want), 1e-5);
  for (float* f : spectra) rfft_freeFloats(f);
  for (float* f : {in, product, out}) rfft_freeFloats(f);
  rfft_free(quartered);
}

INSTANTIATE_TEST_SUITE_P(Signals, RealFftQuartered, kGridCases, gridCaseName);

TEST(RealFft, TheQuarteredTakesOnly512) {
  for (int32_t n : {128, 256, 1024, 514, 0}) EXPECT_EQ(rfft_createQuartered(n), nullptr) << n;
}
