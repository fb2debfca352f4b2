/*
 * Types text into a number field's editor through a scripted port and checks the value, the shown
 * text and the notifications that follow. Enter drives most field tests: it opens the editor,
 * replaces the text, forgets earlier notifications and ends the edit, so the codes compared
 * afterwards come from the commit alone. Typed text passes through the parser and then the display
 * mapper before it becomes an integer value. The last tests call the parsing and formatting
 * functions directly, without a field.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/text_edit_fixture.h"
#include "gui/widgets/zq_number_text_edit_widget.h"

namespace {

using End = ScriptedEditPort::End;

// Tenths: the value 125 is shown as 12.5.
void Tenths(bool toFloat, int32_t* value, float* result, float, float, int32_t minimum, int32_t maximum, ZqWidget*,
            void*) {
  if (toFloat) {
    *result = static_cast<float>(*value) / 10.0f;
  } else {
    // Rounding absorbs float error: 4.1f times 10 is about 40.9999990, which a plain cast would
    // cut to 40. Clamping happens while the number is still a double, because converting one
    // outside int32_t's range is undefined.
    const double tenths = std::round(static_cast<double>(*result) * 10.0);
    *value = static_cast<int32_t>(std::clamp(tenths, static_cast<double>(minimum), static_cast<double>(maximum)));
  }
}

class NumberCommit : public TextEditTest {
 protected:
  ZqNumberTextEditWidget* AddNumber() {
    // The starting value 30 shows as 3.0. Tests of refused input compare against it, so changing
    // it means changing their expectations too.
    auto* field = Adopt(new ZqNumberTextEditWidget(9, ZqRect(20, 20, 180, 44), ZqFont("Arial"), 14,
                                                   ZqColor(0, 0, 0), ZqColor(255, 255, 255)));
    field->SetRange(-1000, 1000, false);
    field->SetDisplayMapper(&Tenths, 0, 0);
    field->SetValue(30, 0, false);
    return field;
  }
  // Opens the editor, replaces its text with typed and ends it.
  void Enter(ZqNumberTextEditWidget* field, const std::string& typed, End end = End::kReturn) {
    field->BeginEdit();
    port_->text.clear();
    port_->Type(typed);
    // Cleared after typing and just before the end, so heard_[0] is the first notification of the
    // commit itself.
    heard_.clear();
    port_->Finish(end);
  }
};

TEST_F(NumberCommit, ATypedNumberBecomesTheValueThroughTheDisplayMapper) {
  ZqNumberTextEditWidget* field = AddNumber();
  EXPECT_EQ(field->GetType(), kZqTypeNumberTextEdit);
  EXPECT_STREQ(field->GetText(), "3.000000");
  Enter(field, "12.5");
  EXPECT_EQ(field->GetValue(), 125);
  // The value change is reported before the end of the edit, so a listener hearing the end can
  // already read the new value.
  ASSERT_EQ(Codes(), (std::vector<std::string>{"!avc", "!ec_"}));
  EXPECT_EQ(heard_[1].reason, kZqEditEndReturn);
  EXPECT_STREQ(field->GetText(), "12.500000");
}

TEST_F(NumberCommit, TheEditorOpensOnTheValueFormattedForEditing) {
  ZqNumberTextEditWidget* field = AddNumber();
  // The formatter gets the mapped number, -6.5 for the value -65, and its flag tells the resting
  // text from the editor's. The unit must stay out of the editor's text, since the default parser
  // refuses trailing letters.
  field->SetValueFormatter([](float display, bool forDisplay, char* text, ZqWidget*, void*) {
    return std::snprintf(text, 32, forDisplay ? "%.1f dB" : "%.1f", static_cast<double>(display));
  });
  field->SetValue(-65, 0, false);
  EXPECT_STREQ(field->GetText(), "-6.5 dB");
  field->BeginEdit();
  EXPECT_EQ(port_->look.text, "-6.5");
  port_->Finish(End::kTab);
  EXPECT_STREQ(field->GetText(), "-6.5 dB");
}

class NumberRefused : public NumberCommit, public ::testing::WithParamInterface<const char*> {};

TEST_P(NumberRefused, ChangesNothing) {
  ZqNumberTextEditWidget* field = AddNumber();
  Enter(field, GetParam());
  EXPECT_EQ(field->GetValue(), 30);
  ASSERT_EQ(Codes(), (std::vector<std::string>{"!ec_"}));
  EXPECT_EQ(heard_[0].reason, kZqEditEndReturn);
  EXPECT_STREQ(field->GetText(), "3.000000");
}

// Each text fails as a whole, even where a number starts it: "12 " and "12,5" leave characters
// after 12, and "0x" reads as 0 with the x left over. "1e400" overflows a double.
INSTANTIATE_TEST_SUITE_P(Texts, NumberRefused,
                         ::testing::Values("12.5x", "", "nan", "-inf", "infinity", "1e400", "-1e400", "12 ", "12,5",
                                           "--1", "0x"));

TEST_F(NumberCommit, AFiniteNumberPastTheRangeIsHeldToIt) {
  ZqNumberTextEditWidget* field = AddNumber();
  // 1e300 is finite as a double but far beyond a float, and still ends at the maximum 1000, shown
  // as 100. Below, -250 means -2500 tenths and is held to -1000.
  Enter(field, "1e300");
  EXPECT_EQ(field->GetValue(), 1000);
  EXPECT_STREQ(field->GetText(), "100.000000");
  Enter(field, "-250");
  EXPECT_EQ(field->GetValue(), -1000);
}

TEST_F(NumberCommit, AParseCallbackDecidesWhatTheTextMeans) {
  ZqNumberTextEditWidget* field = AddNumber();
  field->SetParseCallback(
      [](const char* text, float* number, ZqWidget*, void*) {
        if (std::string(text) != "unity") return false;
        *number = 1.0f;
        return true;
      },
      nullptr);
  Enter(field, "unity");
  EXPECT_EQ(field->GetValue(), 10);
  // With a callback set, its refusal is final: there is no fallback to ordinary number reading,
  // which would have given 20.
  Enter(field, "2");
  EXPECT_EQ(field->GetValue(), 10);
}

TEST_F(NumberCommit, EscapeCommitsUnlessReturnIsWanted) {
  ZqNumberTextEditWidget* field = AddNumber();
  Enter(field, "4", End::kEscape);
  EXPECT_EQ(field->GetValue(), 40);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"!avc", "!ec_"}));
  EXPECT_EQ(heard_[1].reason, kZqEditEndOther);
  // From here Escape drops the typed 5, and the text returns to the kept 4. The end reason is the
  // same in both modes, so only the missing value change tells them apart.
  field->SetWantsReturn(true);
  Enter(field, "5", End::kEscape);
  EXPECT_EQ(field->GetValue(), 40);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"!ec_"}));
  EXPECT_EQ(heard_[0].reason, kZqEditEndOther);
  EXPECT_STREQ(field->GetText(), "4.000000");
}

// The process's numeric locale writes decimal commas; the field still
// reads and writes points.
TEST_F(NumberCommit, AGermanNumericLocaleChangesNeitherReadingNorWriting) {
  const std::string folder = ::testing::TempDir() + "iw_number_locales";
  mkdir(folder.c_str(), 0755);
  // Builds the locale in a temporary folder, so the test does not depend on which locales are
  // installed.
  const std::string make = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << "localedef (Debian package locales)";
  // Must come before setlocale, which looks in this folder for the locale's data.
  setenv("LOCPATH", folder.c_str(), 1);
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
  char* end = nullptr;
  // The control: strtod takes the comma as the decimal point only if the German locale is really
  // in force.
  const double comma = std::strtod("12,5", &end);
  ZqNumberTextEditWidget* field = AddNumber();
  Enter(field, "12,5");
  const int32_t afterComma = field->GetValue();
  Enter(field, "12.5");
  // Copied while the locale is active, because the checks run after the process-wide setting has
  // been put back.
  const std::string shown = field->GetText();
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  EXPECT_EQ(comma, 12.5);  // the locale took
  EXPECT_EQ(*end, '\0');
  EXPECT_EQ(afterComma, 30);
  EXPECT_EQ(field->GetValue(), 125);
  EXPECT_EQ(shown, "12.500000");
}

// 0x1p3 is 1 times 2 to the power 3, so 8. Leading space is allowed, but "1e" fails because
// reading stops after the 1.
TEST(NumberText, ReadsWhatStrtodReadsInTheCLocaleWhenItTakesTheWholeText) {
  const struct {
    const char* text;
    bool accepted;
    double number;
  } cases[] = {{"0x1p3", true, 8.0}, {" 12", true, 12.0}, {"1e-3", true, 0.001}, {".5", true, 0.5},
               {"5.", true, 5.0},    {"+7", true, 7.0},   {"12.5x", false, 0}, {"1e400", false, 0},
               {"nan", false, 0},    {"", false, 0},      {" ", false, 0},     {"1e", false, 0}};
  for (const auto& c : cases) {
    double number = -1.0;
    EXPECT_EQ(ZqParseNumber(c.text, &number), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(number, c.number) << c.text;
    }
  }
  EXPECT_FALSE(ZqParseNumber(nullptr, nullptr));
}

TEST(NumberText, WritesSixDecimalsCutToAValueText) {
  char text[32];
  ZqFormatNumber(12.5f, text);
  EXPECT_STREQ(text, "12.500000");
  ZqFormatNumber(-0.0000004f, text);
  EXPECT_STREQ(text, "-0.000000");
  // 3.0e38 has 39 digits before the point, 46 characters with the decimals, so it is cut to 31
  // plus the terminator.
  ZqFormatNumber(3.0e38f, text);
  EXPECT_EQ(std::string(text).size(), 31u);
}

}  // namespace
