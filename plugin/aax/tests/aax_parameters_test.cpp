// The host parameter table published as AAX parameters on the real engine,
// and the processor's changes coming back to them.
#include <cstring>
#include <string>

#include "aax_process_fixture.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"

namespace aaxtest {
namespace {

// A null pointer and an empty string both mean that the row has no labels of its own.
bool HasLabels(const QvParamDef& row) {
  return row.options != nullptr && row.options[0] != '\0';
}

// The first host row that passes test, or N.
template <typename Test>
uint32_t FirstRow(QvPluginProcessor2& p, Test test) {
  // The first match wins, so a test's choice of row depends on the order of the host table.
  for (uint32_t k = 0; k < p.GetParameterCount(); ++k)
    if (test(*p.GetParamRow(k))) return k;
  // The count is one past the last valid index, so callers compare the result with it before using
  // it as a row.
  return p.GetParameterCount();
}

// These helpers read the value on the host's side, through the AAX parameter. What the processor
// holds is read separately, since the two may differ until a render has passed.
class AaxParametersTest : public AaxProcessTest {
 protected:
  AAX_IParameter* Parameter(uint32_t index) {
    return process->Parameters().GetParameterByID(std::to_string(index).c_str());
  }
  int32_t IntOf(uint32_t index) {
    // A failed read is recorded without ending the test, and -99 is then returned.
    int32_t v = -99;
    EXPECT_TRUE(Parameter(index)->GetValueAsInt32(&v));
    return v;
  }
  float FloatOf(uint32_t index) {
    float v = -99.0f;
    EXPECT_TRUE(Parameter(index)->GetValueAsFloat(&v));
    return v;
  }
};

TEST_F(AaxParametersTest, EveryRowIsPublishedWithItsKindsShape) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  const uint32_t n = Processor().GetParameterCount();
  // Rows and parameters pair up one to one by position, which lets the loop use the same index for
  // both.
  ASSERT_EQ(process->Parameters().NumParameters(), static_cast<int32_t>(n));
  for (uint32_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const QvParamDef& row = *Processor().GetParamRow(i);
    AAX_IParameter* p = process->Parameters().GetParameter(static_cast<int32_t>(i));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->Identifier(), std::to_string(i).c_str());
    EXPECT_STREQ(p->Name().Get(), row.name);
    float lo = 0.0f, hi = 0.0f;
    int32_t display = 0;
    // The published limits are in display units, so they are compared with the converted range and
    // not with the row's raw minimum and maximum.
    QvGetParamDisplayRange(row, &lo, &hi, &display);
    EXPECT_NEAR(p->GetMinimumReal(), lo, 1e-4);
    EXPECT_NEAR(p->GetMaximumReal(), hi, 1e-4);
    // The start value is the processor's current one in host units.
    TorsaCore_Param_Value current{};
    ASSERT_EQ(Processor().GetParameter(row.id, &current), 0);
    const float host = QvParamValueToHostValue(row, current);
    if (row.defaultValue.type == kQvValueFloat) {
      EXPECT_EQ(p->GetType(), AAX_eParameterType_Continuous);
      EXPECT_EQ(p->GetNumberOfSteps(), 128u);
      EXPECT_FLOAT_EQ(FloatOf(i), host);
    } else {
      ASSERT_TRUE(row.defaultValue.type == kQvValueBool || row.defaultValue.type == kQvValueInt);
      EXPECT_EQ(p->GetType(), AAX_eParameterType_Discrete);
      // Both ends count as steps: a list from 0 to 3 has 3 - 0 + 1 = 4 of them.
      EXPECT_EQ(p->GetNumberOfSteps(), static_cast<uint32_t>(hi - lo) + 1);
      // Adding a half before the cast rounds a non-negative value to the nearest integer, so
      // 2.9999 gives 3 where a bare cast would give 2.
      EXPECT_EQ(IntOf(i), static_cast<int32_t>(host + 0.5f));
    }
  }
}

TEST_F(AaxParametersTest, TextsComeFromTheRowsDelegates) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  QvPluginProcessor2& p = Processor();
  const uint32_t sw = FirstRow(p, [](const QvParamDef& r) { return r.defaultValue.type == kQvValueBool && !HasLabels(r); });
  const uint32_t list = FirstRow(p, [](const QvParamDef& r) { return r.defaultValue.type == kQvValueInt && HasLabels(r); });
  // Rows with a formatter of their own are left out, because the number-and-unit text checked at
  // the end applies to a row without one.
  const uint32_t real = FirstRow(p, [](const QvParamDef& r) {
    return r.defaultValue.type == kQvValueFloat && r.formatter == nullptr;
  });
  ASSERT_LT(list, p.GetParameterCount());
  ASSERT_LT(real, p.GetParameterCount());
  AAX_CString text;
  // Vorn's switches all have labels of their own.
  if (sw < p.GetParameterCount()) {
    ASSERT_TRUE(Parameter(sw)->GetValueStringFromNormalized(1.0, 10, &text));
    EXPECT_STREQ(text.Get(), "On");
  }
  ASSERT_TRUE(Parameter(list)->GetValueStringFromNormalized(0.0, 64, &text));
  // Labels are separated by newlines, so the first ends at the first one: "Off\nSlow\nFast" yields
  // "Off".
  const std::string first(p.GetParamRow(list)->options, std::strcspn(p.GetParamRow(list)->options, "\n"));
  EXPECT_EQ(text.Get(), first);
  double normalized = -1.0;
  // The text is turned back into a value as well: the first label has to give the normalized start
  // of the range, 0.0.
  EXPECT_TRUE(Parameter(list)->GetNormalizedValueFromString(AAX_CString(first.c_str()), &normalized));
  EXPECT_DOUBLE_EQ(normalized, 0.0);
  ASSERT_TRUE(Parameter(real)->GetValueString(&text));
  char expected[400];
  // The text is two decimals followed directly by the unit, so 1.5 with the unit " dB" reads "1.50
  // dB".
  std::snprintf(expected, sizeof expected, "%.2f%s", static_cast<double>(FloatOf(real)), p.GetParamRow(real)->unit);
  EXPECT_STREQ(text.Get(), expected);
}

TEST_F(AaxParametersTest, ASecondEffectInitAddsNothingTwice) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  AAX_IParameter* first = Parameter(0);
  // The same object is initialised again without Uninitialize in between. Neither the count nor
  // the address of a parameter may change, so pointers obtained earlier remain usable.
  ASSERT_EQ(process->Initialize(controller.get(), &transport), AAX_SUCCESS);
  EXPECT_EQ(process->Parameters().NumParameters(), static_cast<int32_t>(Processor().GetParameterCount()));
  EXPECT_EQ(Parameter(0), first);
}

TEST_F(AaxParametersTest, HostParameterChangedSetsTheParameterByItsRow) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  QvPluginProcessor2& p = Processor();
  // A span of 3 or more gives at least four values, which leaves room on both sides of the
  // rounding point used below.
  const uint32_t wide = FirstRow(p, [](const QvParamDef& r) {
    return r.defaultValue.type == kQvValueInt && r.max.value.i - r.min.value.i >= 3;
  });
  const uint32_t sw = FirstRow(p, [](const QvParamDef& r) { return r.defaultValue.type == kQvValueBool; });
  const uint32_t real = FirstRow(p, [](const QvParamDef& r) { return r.defaultValue.type == kQvValueFloat; });
  ASSERT_LT(wide, p.GetParameterCount());
  ASSERT_LT(sw, p.GetParameterCount());
  // Integers round to the nearest with halves going up: 2.5 becomes 3 and 2.4 becomes 2.
  process->HostParameterChanged(wide, 2.5f, true);
  EXPECT_EQ(IntOf(wide), 3);
  process->HostParameterChanged(wide, 2.4f, true);
  EXPECT_EQ(IntOf(wide), 2);
  // A switch turns on from 0.5 upwards, so 0.49 is off.
  process->HostParameterChanged(sw, 0.5f, false);
  EXPECT_EQ(IntOf(sw), 1);
  process->HostParameterChanged(sw, 0.49f, false);
  EXPECT_EQ(IntOf(sw), 0);
  // The middle of the published range should arrive unrounded, since a float row has no steps to
  // snap to.
  const float mid = static_cast<float>((Parameter(real)->GetMinimumReal() + Parameter(real)->GetMaximumReal()) / 2);
  process->HostParameterChanged(real, mid, false);
  EXPECT_FLOAT_EQ(FloatOf(real), mid);
  // Nothing published there: ignored.
  const int32_t changes = process->GetNumPlugInChanges();
  process->HostParameterChanged(p.GetParameterCount(), 1.0f, true);
  // The largest unsigned index would be -1 if it were read as signed, so it is checked as well as
  // the index just past the table.
  process->HostParameterChanged(0xffffffffu, 1.0f, true);
  EXPECT_EQ(process->GetNumPlugInChanges(), changes);
}

TEST_F(AaxParametersTest, ProcessorSideChangesReachTheHostsParameter) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  const uint32_t real = FirstRow(Processor(), [](const QvParamDef& r) { return r.defaultValue.type == kQvValueFloat; });
  const QvParamDef row = *Processor().GetParamRow(real);
  AAX_CParameterNotices::Notice stale{};
  // Notices from the start are removed first, otherwise an old one for this row could satisfy the
  // check below.
  while (process->Parameters().Notices().Take(&stale)) {
  }
  const TorsaCore_Param_Value top = QvFloatValue(row.max.value.f);
  // An undo's replay: the processor tells the shell.
  Processor().Lock();
  // The processor is changed under its lock, and the host's parameter is read after the lock is
  // released. No render runs in between, so the new value reaches the parameter directly.
  ASSERT_EQ(Processor().SetParameterFromHistory(row.id, top), 0);
  Processor().Unlock();
  EXPECT_FLOAT_EQ(FloatOf(real), QvParamValueToHostValue(row, top));
  bool posted = false;
  AAX_CParameterNotices::Notice notice{};
  while (process->Parameters().Notices().Take(&notice)) posted = posted || notice.index == real;
  EXPECT_TRUE(posted);
}

TEST_F(AaxParametersTest, AHostChangeReachesTheProcessorInTheNextRender) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  const uint32_t real = FirstRow(Processor(), [](const QvParamDef& r) { return r.defaultValue.type == kQvValueFloat; });
  const QvParamDef row = *Processor().GetParamRow(real);
  // Normalized 1.0 is the top of the row's range. The processor's value is checked after a render,
  // which is what carries the host's change over.
  ASSERT_EQ(process->UpdateParameterNormalizedValue(std::to_string(real).c_str(), 1.0), AAX_SUCCESS);
  EXPECT_EQ(process->UpdateParameterNormalizedValue("9999", 1.0), AAX_ERROR_INVALID_PARAMETER_ID);
  Buffers b(64, 2, 2);
  Render(b);
  EXPECT_NEAR(Value(row.id).value.f, row.max.value.f, 1e-4);
}

TEST_F(AaxParametersTest, MasterBypassIsNamedByItsHostIndex) {
  AAX_CString id("junk");
  // This object is never initialised and so has no table to look in. The call still succeeds, and
  // it replaces "junk" with an empty text.
  K47AAXProcess bare;
  EXPECT_EQ(bare.GetMasterBypassParameter(&id), AAX_SUCCESS);
  EXPECT_STREQ(id.Get(), "");
  EXPECT_EQ(bare.GetMasterBypassParameter(nullptr), AAX_ERROR_NULL_OBJECT);
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  EXPECT_EQ(process->GetMasterBypassParameter(&id), AAX_SUCCESS);
  // The host knows bypass by its row index in decimal, not by the plug-in's id constant.
  EXPECT_EQ(std::string(id.Get()), std::to_string(HostIndex(kQvIdMasterBypass)));
}

}  // namespace
}  // namespace aaxtest
