// The three display delegates: texts a host shows and the texts it types.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "plugin/aax/k47_bool_display_delegate.h"
#include "plugin/aax/k47_discrete_display_delegate.h"
#include "plugin/aax/k47_float_display_delegate.h"

namespace {

// The two overloads differ in whether the host's character limit is passed on. The call is checked
// with EXPECT_TRUE and not ASSERT_TRUE because gtest's fatal assertions can be used only in
// functions that return void.
template <typename T>
std::string Text(const AAX_IDisplayDelegate<T>& d, T value) {
  // The string starts with text that none of the tests expects, so a delegate that answers true
  // without writing is found out.
  AAX_CString s("junk");
  EXPECT_TRUE(d.ValueToString(value, &s));
  return s.Get();
}

template <typename T>
std::string Text(const AAX_IDisplayDelegate<T>& d, T value, int32_t limit) {
  AAX_CString s("junk");
  EXPECT_TRUE(d.ValueToString(value, limit, &s));
  return s.Get();
}

TEST(BoolDisplayDelegate, ShowsOnOffOrADigitInANarrowField) {
  const K47BoolDisplayDelegate d;
  EXPECT_EQ(Text(d, 1), "On");
  EXPECT_EQ(Text(d, 0), "Off");
  EXPECT_EQ(Text(d, 1, 3), "On");
  EXPECT_EQ(Text(d, 0, 3), "Off");
  // "Off" needs three characters. At a limit of 2 both states turn into digits, even though "On"
  // would still fit: the form depends on the limit and not on the value shown.
  EXPECT_EQ(Text(d, 1, 2), "1");
  EXPECT_EQ(Text(d, 0, 2), "0");
  // A limit of zero does not give an empty text here; the digit is still written.
  EXPECT_EQ(Text(d, 1, 0), "1");
}

struct TypedSwitch {
  const char* text;
  int32_t value;
};

class BoolTyped : public ::testing::TestWithParam<TypedSwitch> {};

TEST_P(BoolTyped, OnlyTheOnWordsTurnItOn) {
  const K47BoolDisplayDelegate d;
  // 7 is neither of the two results, so a delegate that returns true without storing a value fails
  // the comparison.
  int32_t value = 7;
  EXPECT_TRUE(d.StringToValue(AAX_CString(GetParam().text), &value));
  EXPECT_EQ(value, GetParam().value);
}

// Words are matched by spelling and not by ignoring case: "on", "On" and "ON" count, "oN" does
// not. Text that is not recognised is no error either; it returns true and stores 0, as "yes" and
// "2" do.
INSTANTIATE_TEST_SUITE_P(Texts, BoolTyped,
                         ::testing::Values(TypedSwitch{"on", 1}, TypedSwitch{"On", 1}, TypedSwitch{"ON", 1},
                                           TypedSwitch{"true", 1}, TypedSwitch{"True", 1}, TypedSwitch{"TRUE", 1},
                                           TypedSwitch{"1", 1}, TypedSwitch{"yes", 0}, TypedSwitch{"oN", 0},
                                           TypedSwitch{"2", 0}, TypedSwitch{"", 0}, TypedSwitch{"Off", 0}));

TEST(DiscreteDisplayDelegate, SplitsLabelsAtLineFeeds) {
  EXPECT_EQ(K47DiscreteDisplayDelegate("").Labels().GetCount(), 0u);
  EXPECT_EQ(K47DiscreteDisplayDelegate(nullptr).Labels().GetCount(), 0u);
  EXPECT_EQ(K47DiscreteDisplayDelegate("one").Labels().GetCount(), 1u);
  // A line feed separates labels and does not end them, so the one at the end opens a third, empty
  // label. Empty or null text is the exception, giving no labels instead of one empty one.
  const K47DiscreteDisplayDelegate d("a\nb\n");
  ASSERT_EQ(d.Labels().GetCount(), 3u);
  EXPECT_STREQ(d.Labels()[0].CStr(), "a");
  EXPECT_STREQ(d.Labels()[1].CStr(), "b");
  EXPECT_STREQ(d.Labels()[2].CStr(), "");
}

TEST(DiscreteDisplayDelegate, TypedTextMustEqualALabel) {
  const K47DiscreteDisplayDelegate d("a\nb\n");
  int32_t value = -1;
  EXPECT_TRUE(d.StringToValue(AAX_CString("b"), &value));
  EXPECT_EQ(value, 1);
  // The empty text matches here because of the empty third label that the trailing line feed made.
  EXPECT_TRUE(d.StringToValue(AAX_CString(""), &value));
  EXPECT_EQ(value, 2);
  // A refused text must leave the caller's value alone. "A" fails because case counts, and "1"
  // because a number is not read as an index, although numbers are what values without a label
  // show.
  value = 9;
  EXPECT_FALSE(d.StringToValue(AAX_CString("A"), &value));
  EXPECT_FALSE(d.StringToValue(AAX_CString("1"), &value));
  EXPECT_EQ(value, 9);
}

// A limit of 0 selects the overload without a limit, so a true limit of zero cannot be written as
// a row; the row for no room uses -1 instead.
struct DiscreteText {
  const char* name;
  int32_t value;
  int32_t limit;  // 0: no limit
  const char* text;
};

class DiscreteTexts : public ::testing::TestWithParam<DiscreteText> {};

// A value without a label shows as the value plus one: 5 gives "6" and -3 gives "-2". The limit
// then cuts labels and numbers alike, so 11 becomes "12" and, at a limit of 1, "1". The second
// label has seven characters but more bytes in UTF-8, which is how the rows show that characters
// are counted and no character is split.
TEST_P(DiscreteTexts, ShowTheLabelOrTheOneBasedNumber) {
  const K47DiscreteDisplayDelegate d("Clean\nÄtzend…\nLead");
  const DiscreteText& c = GetParam();
  EXPECT_EQ(c.limit == 0 ? Text(d, c.value) : Text(d, c.value, c.limit), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiscreteTexts,
    ::testing::Values(DiscreteText{"Label", 0, 0, "Clean"}, DiscreteText{"PastTheLabels", 5, 0, "6"},
                      DiscreteText{"JustPast", 3, 0, "4"}, DiscreteText{"BelowZero", -3, 0, "-2"},
                      DiscreteText{"CutInCharacters", 1, 1, "Ä"}, DiscreteText{"CutLonger", 1, 6, "Ätzend"},
                      DiscreteText{"ExactlyTheLimit", 1, 7, "Ätzend…"}, DiscreteText{"RoomEnough", 0, 20, "Clean"},
                      DiscreteText{"NoRoom", 0, -1, ""}, DiscreteText{"NumberCut", 11, 1, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiscreteDisplayDelegate, ClonesKeepTheLabels) {
  // The clone is declared outside the block so that it outlives the delegate it came from; it must
  // hold the labels itself and not refer to the original's.
  std::unique_ptr<AAX_IDisplayDelegate<int32_t>> clone;
  {
    const K47DiscreteDisplayDelegate d("x\ny");
    clone.reset(d.Clone());
  }
  EXPECT_EQ(Text(*clone, 1), "y");
}

TEST(FloatDisplayDelegate, WithoutFormatterTwoDecimalsAndTheUnit) {
  const K47FloatDisplayDelegate d("dB", nullptr);
  EXPECT_EQ(Text(d, 2.5f), "2.50dB");
  // The value rounds to zero at two decimals, but the minus sign stays, as printf formatting does
  // it.
  EXPECT_EQ(Text(d, -0.004f), "-0.00dB");
  EXPECT_EQ(Text(d, 2.5f, 6), "2.50dB");
  EXPECT_EQ(Text(d, 2.5f, 5), "2.50");  // the unit does not fit whole
  // The limit can drop the unit but does not shorten the number: "2.50dB" has six characters, so
  // at 5 the unit goes as a whole, and at 0 the four characters of the number still come out.
  EXPECT_EQ(Text(d, 2.5f, 0), "2.50");
  EXPECT_EQ(Text(K47FloatDisplayDelegate("", nullptr), 1.0f), "1.00");
}

TEST(FloatDisplayDelegate, TypedTextGoesThroughTheUnitDecorator) {
  const K47FloatDisplayDelegate d("dB", nullptr);
  float value = 0.0f;
  EXPECT_TRUE(d.StringToValue(AAX_CString("-3.5dB"), &value));
  EXPECT_FLOAT_EQ(value, -3.5f);
  // The unit may be left out when typing; text without a number is refused.
  EXPECT_TRUE(d.StringToValue(AAX_CString("4"), &value));
  EXPECT_FLOAT_EQ(value, 4.0f);
  EXPECT_FALSE(d.StringToValue(AAX_CString("loud"), &value));
}

// What the formatter was given, and a text that says so.
int g_size = 0;
// Formatter looks at 128 bytes whatever size it is told, so the delegate's buffer must be at least
// that long and zeroed before the call. The text holds the value and the unit, which shows that
// both were passed through.
bool g_zeroed = false;
int Formatter(double value, const char* unit, char* out, int size) {
  g_size = size;
  g_zeroed = true;
  for (int i = 0; i < 128; ++i) g_zeroed = g_zeroed && out[i] == 0;
  return std::snprintf(out, static_cast<size_t>(size), "%.1f s %s", value, unit);
}

// Fills all it is told it has, without an end.
int Unterminated(double, const char*, char* out, int size) {
  // No terminating zero is written, so the end of the text has to come from the delegate's side.
  std::memset(out, 'x', static_cast<size_t>(size));
  return size;
}

// The size handed to the formatter is the limit, capped at 127: 4 stays 4 and 500 becomes 127. At
// 4, snprintf writes three characters and its zero, hence "1.2". 1.25 lies exactly between two
// one-decimal texts and is expected to round to the even digit.
TEST(FloatDisplayDelegate, AFormatterWritesTheTextIntoAZeroedBuffer) {
  const K47FloatDisplayDelegate d("sec", Formatter);
  EXPECT_EQ(Text(d, 1.25f), "1.2 s sec");
  EXPECT_TRUE(g_zeroed);
  EXPECT_EQ(g_size, 127);
  EXPECT_EQ(Text(d, 1.25f, 4), "1.2");
  EXPECT_EQ(g_size, 4);
  EXPECT_EQ(Text(d, 1.25f, 500), "1.2 s sec");
  EXPECT_EQ(g_size, 127);
  // A size the delegate would not pass, so finding it unchanged proves that the formatter was not
  // called.
  g_size = -5;
  EXPECT_EQ(Text(d, 1.25f, 0), "");
  EXPECT_EQ(g_size, -5);  // not called
}

// With 127 of the 128 zeroed bytes overwritten, the last one still ends the text. With a limit of
// 10 the text is ten characters long for the same reason.
TEST(FloatDisplayDelegate, AFormatterThatFillsTheBufferStillEndsInside) {
  const K47FloatDisplayDelegate d("", Unterminated);
  EXPECT_EQ(Text(d, 0.0f), std::string(127, 'x'));
  EXPECT_EQ(Text(d, 0.0f, 10), std::string(10, 'x'));
}

TEST(FloatDisplayDelegate, ClonesKeepUnitAndFormatter) {
  // Both originals are temporaries that are gone at the end of their statement, so the clones are
  // used without them.
  std::unique_ptr<AAX_IDisplayDelegate<float>> plain(K47FloatDisplayDelegate("Hz", nullptr).Clone());
  std::unique_ptr<AAX_IDisplayDelegate<float>> formatted(K47FloatDisplayDelegate("x", Formatter).Clone());
  EXPECT_EQ(Text(*plain, 440.0f), "440.00Hz");
  EXPECT_EQ(Text(*formatted, 2.0f), "2.0 s x");
}

}  // namespace
