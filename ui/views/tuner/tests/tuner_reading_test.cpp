// The tuner's reading: note names for any offset, and the deviation's
// median and smoother as the process shares them.
#include "ui/views/tuner/k47_tuner_reading.h"

#include <gtest/gtest.h>

#include "plugin/core/base/byte_order.h"

namespace {

// A zeroed record with just the four tuner fields filled in, stored little-endian as
// K47SampleTuner reads them.
QvRealTimeStatus Status(int32_t result, int32_t note, int32_t deviation, int32_t offset = 0) {
  QvRealTimeStatus s{};
  QvByteOrder::StoreU32LE(s.bytes + kK47StatusTunerResult, static_cast<uint32_t>(result));
  QvByteOrder::StoreU32LE(s.bytes + kK47StatusTunerNote, static_cast<uint32_t>(note));
  QvByteOrder::StoreU32LE(s.bytes + kK47StatusTunerDeviation, static_cast<uint32_t>(deviation));
  QvByteOrder::StoreU32LE(s.bytes + kK47StatusNoteOffset, static_cast<uint32_t>(offset));
  return s;
}

struct NoteCase {
  int32_t status;
  int32_t offset;
  int32_t note;
};

class TunerNoteIndex : public ::testing::TestWithParam<NoteCase> {};

TEST_P(TunerNoteIndex, WrapsIntoTheOctave) {
  EXPECT_EQ(K47TunerNoteIndex(GetParam().status, GetParam().offset), GetParam().note);
}

// 5 with offset -30 gives -25, whose remainder -1 wraps to 11. A status note of -1 is taken as
// unsigned, 4294967295, and leaves 3. 128 means no note whatever the offset.
INSTANTIATE_TEST_SUITE_P(Notes, TunerNoteIndex,
                         ::testing::Values(NoteCase{61, 0, 1}, NoteCase{61, 11, 0}, NoteCase{60, -1, 11},
                                           NoteCase{0, -13, 11}, NoteCase{5, -30, 11}, NoteCase{127, 24, 7},
                                           NoteCase{128, 0, -1}, NoteCase{128, -3, -1}, NoteCase{-1, 0, 3}));

class TunerFilter : public ::testing::Test {
 protected:
  void SetUp() override { K47ResetTunerFilter(); }
  void TearDown() override { K47ResetTunerFilter(); }
  // Returns the shown deviation and checks on the way that the result code is passed through.
  int32_t Sample(int32_t note, int32_t deviation, int32_t result = 0) {
    int32_t n = 0, d = 0;
    EXPECT_EQ(K47SampleTuner(Status(result, note, deviation), &n, &d), result);
    return d;
  }
};

TEST_F(TunerFilter, TheMedianOfThreeEntersTheSmoother) {
  Sample(61, 10);
  Sample(61, 100);
  const float before = K47TunerFilter().smoothed;
  Sample(61, 12);
  // before is still 10, as the median of 100, 10 and 10 dropped the spike; now 12, 100 and 10 give
  // 12. The exact comparison works because the expression has the same form as the filter's.
  EXPECT_EQ(K47TunerFilter().smoothed, 12.0f * 0.2636f - before * -0.7364f);
  EXPECT_EQ(K47TunerFilter().previous, 12);
  EXPECT_EQ(K47TunerFilter().beforePrevious, 100);
}

TEST_F(TunerFilter, ANoteChangeStartsAtTheRawReading) {
  Sample(61, 10);
  Sample(61, 300);
  Sample(61, 300);
  // The repeated 300 had pulled the smoother up to about 86; none of that is left after the change
  // to note 2.
  EXPECT_EQ(Sample(62, -37), -37);
  EXPECT_EQ(K47TunerFilter().lastNote, 2);
}

TEST_F(TunerFilter, NoReadingLeavesTheFilterAlone) {
  Sample(61, 40);
  const K47TunerFilterState before = K47TunerFilter();
  // Start values other than the expected -1 and 0 show that both outputs are written even without
  // a reading.
  int32_t n = 5, d = 5;
  EXPECT_EQ(K47SampleTuner(Status(-3, 62, 99), &n, &d), -3);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(K47TunerFilter().smoothed, before.smoothed);
  EXPECT_EQ(K47TunerFilter().lastNote, before.lastNote);
}

}  // namespace
