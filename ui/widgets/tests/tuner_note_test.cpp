// The tuner's note name and its two indicators, as the skin builds them:
// the letter and flat sign per note index, the brightened text colour, and
// the indicators' ranges, colours and triangles.
#include "ui/widgets/k47_tuner_note.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/widgets/zq_text_widget.h"
#include "ui/widgets/k47_tuner_note_deviation.h"
#include "ui/widgets/tests/draw_fixture.h"

namespace {

int32_t Id(const char (&text)[5]) { return static_cast<int32_t>(ZqFourCC(text)); }

constexpr ZqColor kWhite{255, 255, 255, 255};
constexpr ZqColor kClear{0, 0, 0, 0};

// 'NOTE' with its skin children: 'TEXT', the flat sign 'iFLT' and the two
// indicators, as the tuner panel lays them out.
class TunerNoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    note_->SetBounds(ZqRect(0, 0, 80, 60), false);
    // White at first, so that the colour found later must have been set by the note.
    text_ = new ZqTextWidget(Id("TEXT"), ZqRect(0, 0, 80, 60), ZqFont(), 40, kWhite, kClear);
    sign_ = new ZqTextWidget(Id("iFLT"), ZqRect(62, 4, 78, 24), ZqFont(), 16, kWhite, kClear);
    flat_ = new K47TunerNoteDeviation(Id("FLAT"), true);
    sharp_ = new K47TunerNoteDeviation(Id("SHRP"), false);
    // The casts give the list a single element type; with the mixed pointer types the loop would
    // not compile.
    for (ZqWidget* child : {static_cast<ZqWidget*>(text_), static_cast<ZqWidget*>(sign_),
                            static_cast<ZqWidget*>(flat_), static_cast<ZqWidget*>(sharp_)}) {
      note_->AddChild(child, false);
    }
    // The note finds its parts by their ids on this event, so all four must have been added before
    // it.
    note_->OnWindowEvent(kZqWindowEventSkinBuilt);
  }
  // Guards against a null text, from which a std::string must not be built.
  std::string Letter() const { return text_->GetText() ? text_->GetText() : ""; }

  std::unique_ptr<K47TunerNote> note_ = std::make_unique<K47TunerNote>(Id("NOTE"));
  ZqTextWidget* text_ = nullptr;
  ZqTextWidget* sign_ = nullptr;
  K47TunerNoteDeviation* flat_ = nullptr;
  K47TunerNoteDeviation* sharp_ = nullptr;
};

TEST_F(TunerNoteTest, FindsItsPartsAndBrightensTheTunerColourForTheLetter) {
  EXPECT_EQ(note_->GetText(), text_);
  EXPECT_EQ(note_->GetFlatSign(), sign_);
  EXPECT_EQ(note_->GetFlat(), flat_);
  EXPECT_EQ(note_->GetSharp(), sharp_);
  // -1 is a value of its own, shown as a dash, beside the twelve notes 0 to 11.
  EXPECT_EQ(note_->GetMinimum(), -1);
  EXPECT_EQ(note_->GetMaximum(), 11);
  // 0x8D, 0x76, 0x6B each half as bright again, rounded.
  const ZqColor c = text_->TextItem().GetColor();
  // 141 * 1.5 = 211.5 goes up to 212, 118 * 1.5 is 177 exactly, and 107 * 1.5 = 160.5 goes up to
  // 161.
  EXPECT_EQ(c.r, 212);
  EXPECT_EQ(c.g, 177);
  EXPECT_EQ(c.b, 161);
  EXPECT_EQ(c.a, 255);
}

struct NoteCase {
  int32_t index;
  const char* letter;
  bool flat;
};

class TunerNoteName : public TunerNoteTest, public ::testing::WithParamInterface<NoteCase> {};

// Index 12 must show a dash although the maximum is 11. Simply holding it to the range would show
// "B", so an index outside counts as no note at either end.
TEST_P(TunerNoteName, ShowsTheLetterAndTheFlatSign) {
  // From a flat note first, so that the sign must also be hidden again.
  note_->SetValue(1, ZqFourCC("!pvc"), false);
  note_->SetValue(GetParam().index, ZqFourCC("!pvc"), true);
  EXPECT_EQ(Letter(), GetParam().letter);
  EXPECT_EQ(sign_->IsVisibleInTree(false), GetParam().flat);
  // Starts out as the opposite of the expected answer, so the function has to write the flag for
  // natural notes too and not just for flat ones.
  bool flat = !GetParam().flat;
  EXPECT_STREQ(K47TunerNoteLetter(GetParam().index, &flat), GetParam().letter);
  EXPECT_EQ(flat, GetParam().flat);
}

INSTANTIATE_TEST_SUITE_P(Notes, TunerNoteName,
                         ::testing::Values(NoteCase{-1, "-", false}, NoteCase{0, "C", false}, NoteCase{1, "D", true},
                                           NoteCase{2, "D", false}, NoteCase{3, "E", true}, NoteCase{4, "E", false},
                                           NoteCase{5, "F", false}, NoteCase{6, "G", true}, NoteCase{7, "G", false},
                                           NoteCase{8, "A", true}, NoteCase{9, "A", false}, NoteCase{10, "B", true},
                                           NoteCase{11, "B", false}, NoteCase{12, "-", false},
                                           NoteCase{-7, "-", false}),
                         [](const ::testing::TestParamInfo<NoteCase>& info) {
                           return "Index" + std::string(info.param.index < 0 ? "Minus" : "") +
                                  std::to_string(info.param.index < 0 ? -info.param.index : info.param.index);
                         });

// The same deviation goes to both indicators, and each holds it to its own range. That of the flat
// one runs from -500 to 0, so 15 becomes 0 and -900 becomes -500.
TEST_F(TunerNoteTest, EachIndicatorHoldsADeviationToItsOwnSide) {
  // Within 20 of the note both show; the one on the wrong side shows 0.
  flat_->SetValue(15, ZqFourCC("!pvc"), false);
  sharp_->SetValue(15, ZqFourCC("!pvc"), false);
  EXPECT_EQ(flat_->GetValue(), 0);
  EXPECT_EQ(sharp_->GetValue(), 15);
  flat_->SetValue(-30, ZqFourCC("!pvc"), false);
  sharp_->SetValue(-30, ZqFourCC("!pvc"), false);
  EXPECT_EQ(flat_->GetValue(), -30);
  EXPECT_EQ(sharp_->GetValue(), 0);
  flat_->SetValue(-900, ZqFourCC("!pvc"), false);
  EXPECT_EQ(flat_->GetValue(), -500);
  EXPECT_TRUE(flat_->IsFlat());
  EXPECT_FALSE(sharp_->IsFlat());
}

// The distance is the deviation without its sign, and the three numbers are the colour expected
// for it.
struct ColorCase {
  int32_t distance;
  int r, g, b;
};

class TunerDeviationColor : public ::testing::TestWithParam<ColorCase> {};

// The colour runs in two straight legs that meet at 250, with each change cut to a whole number.
// At 100, two fifths of the first leg, red is 107 + 50 = 157 and green 245 - 11 = 234. At 400,
// three fifths of the second, red is 234 + 12 = 246 and green 216 - 129 = 87. Past 500 it stays
// red.
TEST_P(TunerDeviationColor, GoesFromGreenThroughYellowToRed) {
  const ZqColor c = K47TunerDeviationColor(GetParam().distance);
  EXPECT_EQ(c.r, GetParam().r);
  EXPECT_EQ(c.g, GetParam().g);
  EXPECT_EQ(c.b, GetParam().b);
  EXPECT_EQ(c.a, 255);
}

INSTANTIATE_TEST_SUITE_P(Distances, TunerDeviationColor,
                         ::testing::Values(ColorCase{0, 107, 245, 60}, ColorCase{100, 157, 234, 55},
                                           ColorCase{249, 233, 217, 48}, ColorCase{250, 234, 216, 47},
                                           ColorCase{251, 234, 216, 47}, ColorCase{400, 246, 87, 19},
                                           ColorCase{500, 255, 0, 0}, ColorCase{900, 255, 0, 0}),
                         [](const ::testing::TestParamInfo<ColorCase>& info) {
                           // Distances are not negative, so these names need no word for the sign.
                           return "At" + std::to_string(info.param.distance);
                         });

class TunerDeviationDraw : public DrawTest {};

TEST_F(TunerDeviationDraw, TheFlatTrianglePointsRightAndTheSharpOneLeft) {
  K47TunerNoteDeviation flat(Id("FLAT"), true);
  flat.SetBounds(ZqRect(0, 0, 24, 14), false);
  // Halfway along the flat side, so the triangle has the colour for distance 250: the sign does
  // not affect it.
  flat.SetValue(-250, ZqFourCC("!pvc"), false);
  Paint(flat);
  // Full at the base on the left, only the tip on the right.
  ExpectNear(At(1, 7), {234, 216, 47, 255});
  ExpectNear(At(15, 7), {234, 216, 47, 255});
  // Near the tip the triangle is narrow, so the corners above and below it stay empty.
  EXPECT_EQ(At(22, 1).a, 0);
  EXPECT_EQ(At(22, 12).a, 0);

  K47TunerNoteDeviation sharp(Id("SHRP"), false);
  sharp.SetBounds(ZqRect(0, 0, 24, 14), false);
  // Deviation 0 still draws a whole triangle, in the green for distance 0. The points are
  // mirrored: the base is now on the right, and the empty corners are on the left.
  sharp.SetValue(0, ZqFourCC("!pvc"), false);
  Paint(sharp);
  ExpectNear(At(22, 7), {107, 245, 60, 255});
  ExpectNear(At(8, 7), {107, 245, 60, 255});
  EXPECT_EQ(At(1, 1).a, 0);
  EXPECT_EQ(At(1, 12).a, 0);
}

}  // namespace
