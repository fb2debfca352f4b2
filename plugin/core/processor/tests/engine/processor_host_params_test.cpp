// The host's view of the table: row facts, conversions and group reads.
#include <gtest/gtest.h>

#include "plugin/core/params/param_host_values.h"
#include "processor_fixture.h"

namespace processortest {
namespace {

// The processor is made but not started: the table, its conversions and the group reads need no
// engine instance.
struct HostParams : ProcessorFixture {
  void SetUp() override { Make(); }
  // The first row of a kind.
  uint32_t FirstRowOf(int32_t kind) {
    for (uint32_t k = 0; k < processor->GetParameterCount(); ++k) {
      if (processor->GetParamRow(k)->defaultValue.type == kind) return k;
    }
    // Marks the test as failed but lets it run on with row 0, so later failures in the same test
    // may only follow from this one.
    ADD_FAILURE() << "no row of kind " << kind;
    return 0;
  }
};

TEST_F(HostParams, RowFactsAndTheirDefaultInDisplayUnits) {
  // All outputs start with values no default uses, so the checks after the failing call show that
  // it resets them and does not leave them alone.
  float lo = 9.0f;
  float hi = 9.0f;
  float def = 9.0f;
  int32_t kind = 9;
  int32_t id = 9;
  QvString name("x");
  QvString unit("x");
  QvString options("x");
  QvParamFormatter formatter = nullptr;
  // The count is one past the last row, the smallest index that must be refused.
  const uint32_t n = processor->GetParameterCount();
  EXPECT_EQ(processor->GetParameterInfo(n, &lo, &hi, &def, &kind, &id, &name, &unit, &options, &formatter),
            -4);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 1.0f);
  EXPECT_EQ(def, 0.0f);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(id, -1);
  EXPECT_TRUE(name.IsEmpty() && unit.IsEmpty() && options.IsEmpty());

  const uint32_t output = RowOf(0x201);
  ASSERT_EQ(
      processor->GetParameterInfo(output, &lo, &hi, &def, &kind, &id, &name, &unit, &options, &formatter), 0);
  EXPECT_EQ(id, 0x201);
  EXPECT_STREQ(name.CStr(), "Output Level");
  EXPECT_STREQ(unit.CStr(), "dB");
  EXPECT_EQ(kind, kQvDisplayContinuous);
  EXPECT_NE(formatter, nullptr);
  const QvParamDef* row = processor->GetParamRow(output);
  // The host sees display units: the row's minimum times the scale plus the offset. The comparison
  // is exact, so the code has to do the same arithmetic in float.
  EXPECT_EQ(lo, row->displayScale * row->min.value.f + row->displayOffset);
  EXPECT_EQ(def, QvParamValueToHostValue(*row, row->defaultValue));
  // Null outputs are skipped.
  EXPECT_EQ(processor->GetParameterInfo(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr),
            0);
}

TEST_F(HostParams, ConversionsFollowTheRowsKind) {
  TorsaCore_Param_Value v{};
  int32_t id = 0;
  EXPECT_EQ(processor->HostToPluginParam(processor->GetParameterCount(), 0.0f, &id, &v), -4);
  const uint32_t intRow = FirstRowOf(kQvValueInt);
  // The host value of an int row counts from the row's minimum, and is rounded, not cut: 2.995
  // becomes 3, where cutting would give 2. A row with a minimum of 1 would thus yield 4, and the
  // way back gives 3 again.
  ASSERT_EQ(processor->HostToPluginParam(intRow, 2.995f, &id, &v), 0);
  const QvParamDef* row = processor->GetParamRow(intRow);
  EXPECT_EQ(id, static_cast<int32_t>(row->id));
  EXPECT_EQ(v.type, kQvValueInt);
  EXPECT_EQ(v.value.i, row->min.value.i + 3);
  int32_t index = -9;
  float hostValue = -9.0f;
  ASSERT_EQ(processor->PluginToHostParam(row->id, &v, &index, &hostValue), 0);
  EXPECT_EQ(index, static_cast<int32_t>(intRow));
  EXPECT_EQ(hostValue, 3.0f);
  // An id without a host row. Both outputs still hold the good results from above, so -1 and 0
  // show that they are reset on failure.
  EXPECT_EQ(processor->PluginToHostParam(0x1405, &v, &index, &hostValue), -4);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(hostValue, 0.0f);
  // A float there and back.
  const uint32_t output = RowOf(0x201);
  ASSERT_EQ(processor->HostToPluginParam(output, -6.0f, &id, &v), 0);
  // Scaling there and back may cost the last bits, hence a tolerance here and not for the int row.
  EXPECT_NEAR(v.value.f, -6.0f, 1e-4f);
  ASSERT_EQ(processor->PluginToHostParam(0x201, &v, &index, &hostValue), 0);
  EXPECT_NEAR(hostValue, -6.0f, 1e-4f);
}

TEST_F(HostParams, AGroupIsReadIdById) {
  QvPluginProcessor2::GroupValue values[32];
  // Goes in as the room in the array and comes out as the number of entries written: 32 in, 15
  // out, with ids running from 0x800 to 0x80e without a gap.
  uint32_t count = 32;
  processor->Lock();
  EXPECT_EQ(processor->GetParametersForGroup(0, 0x800, values, &count), 0);
  processor->Unlock();
  ASSERT_EQ(count, 15u);
  for (uint32_t k = 0; k < count; ++k) {
    EXPECT_EQ(values[k].id, 0x800 + k);
    // Get takes the lock itself, so this comparison comes after the Unlock.
    EXPECT_TRUE(SameValue(values[k].value, Get(0x800 + k)));
  }
  // Too little room is no error: the first three entries are written and the result is still 0.
  count = 3;
  processor->Lock();
  EXPECT_EQ(processor->GetParametersForGroup(1, 0xf000, values, &count), 0);
  EXPECT_EQ(count, 3u);
  // The first argument picks the id space and the second the group in it: space 1 with 0xf000
  // begins at 0x10000 + 0xf000 = 0x1f000.
  EXPECT_EQ(values[0].id, 0x1f000u);
  // Each call overwrites count, so it is set again before the next one; otherwise that call would
  // have room for only 3.
  count = 32;
  EXPECT_EQ(processor->GetParametersForGroup(1, 0xf200, values, &count), 0);
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(SameValue(values[0].value, I(1)));
  count = 32;
  EXPECT_EQ(processor->GetParametersForGroup(0, 0x3500, values, &count), -4);
  // An unknown group gives -4 and also a count of 0, so a caller that loops over count reads no
  // stale entries.
  EXPECT_EQ(count, 0u);
  processor->Unlock();
}

TEST_F(HostParams, ARefreshNeedsAShell) {
  // Replaces the processor from SetUp with one that has no shell. With nobody to report to, no
  // echo can come back, so the refresh must not open the window; otherwise a host's real change
  // could be taken for an echo.
  processor = std::make_unique<QvPluginProcessor2>(0, nullptr, 2, 2);
  processor->Lock();
  processor->RefreshHostParameters();
  processor->Unlock();
  EXPECT_FALSE(processor->IsEchoWindowOpen());
}

}  // namespace
}  // namespace processortest
