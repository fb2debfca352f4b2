/*
 * Checks the inline text editor that a headless port lays over a text field, from its place and
 * its pixels to its keys, mouse and scrolling. A test sets up a field, opens the editor with Edit,
 * sends keys or pointer events through the port and then reads the editor's text, selection, caret
 * and scroll. Set the field up before Edit, as the tests here do. Selection 0 is the clipboard and
 * selection 1 the primary selection, and tests fill them beforehand to see whether an action
 * changed them.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/tests/text_entry_fixture.h"

namespace {

using Log = std::vector<std::string>;

// The back buffer's pixel as 0xRRGGBB.
uint32_t Pixel(ZqWindowPortHeadless& port, int32_t x, int32_t y) {
  // Cairo needs the flush before direct access. The stride counts bytes, so the row is found on
  // the byte pointer and cast to 32-bit pixels afterwards; the mask drops the alpha.
  cairo_surface_t* s = port.BackBuffer();
  cairo_surface_flush(s);
  const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// ---- Where the editor lies ----

struct PlaceCase {
  const char* name;
  // The low four bits choose the horizontal placement and values from 0x80 up mean several lines,
  // as the test takes them apart.
  uint8_t alignment;
  ZqPoint offsets;
};

class TextEntryPlace : public TextEntryTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(TextEntryPlace, OverTheContentOnTheFieldsBaseline) {
  const PlaceCase& c = GetParam();
  ZqTestTextField& f = Field(1);
  f.SetAlignment(c.alignment);
  f.SetTextOffsets(c.offsets.x, c.offsets.y);
  Edit(1, "Text");
  // The expected content is written for a field whose left edge is at 20. Should the fixture move
  // it, the rectangle is empty and the checks fail instead of comparing with stale numbers.
  const ZqRect content = f.GetRectInRoot().left == 20 ? ZqRect(20, 60, 220, 86) : ZqRect();
  const ZqPoint origin = f.GetTextOrigin();
  const ZqRect r = Entry().GetOverlayRect();
  const bool multi = c.alignment >= 0x80;
  // A single line is placed by its baseline: with origin.y 18 and an ascent of 14 the top would be
  // 60 + 18 - 14 = 64. Several lines start at the top of the content.
  EXPECT_EQ(r.top, multi ? content.top : content.top + origin.y - Entry().Ascent());
  EXPECT_EQ(r.bottom, content.bottom);
  // The editor's text begins 3 pixels inside its left edge, so left-aligned text moves that edge 3
  // to the left of the origin: an origin.x of 4 would give 20 + 4 - 3 = 21. Right alignment moves
  // the right edge instead, and centred text keeps the full width plus those 3 pixels.
  switch (c.alignment & 0x0F) {
    case 1: EXPECT_EQ(r, ZqRect(content.left - 3, r.top, content.right, r.bottom)); break;
    case 2: EXPECT_EQ(r, ZqRect(content.left, r.top, content.right + origin.x - 1, r.bottom)); break;
    default: EXPECT_EQ(r, ZqRect(content.left + origin.x - 3, r.top, content.right, r.bottom)); break;
  }
  // The single line's text lands where the field drew its own.
  if (!multi && (c.alignment & 0x0F) == 0) {
    EXPECT_EQ(r.top + Entry().Ascent(), content.top + origin.y);
    EXPECT_EQ(Entry().CaretX() >= r.left + 3, true);
  }
}

// 0x21 and 0x12 reach cases 1 and 2 of the switch. 0x80 falls to the default there but counts as
// several lines, so it skips the baseline check.
INSTANTIATE_TEST_SUITE_P(Alignments, TextEntryPlace,
                         ::testing::Values(PlaceCase{"LeftTop", 0x00, {0, 0}},
                                           PlaceCase{"LeftMiddleOffsets", 0x10, {4, 2}},
                                           PlaceCase{"CentreBottom", 0x21, {0, 0}},
                                           PlaceCase{"RightMiddleOffsets", 0x12, {6, 0}},
                                           PlaceCase{"MultiLineLeft", 0x80, {2, 2}}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// ---- What it shows ----

TEST_F(TextEntryTest, APlaceholderOfHalfAlphaBlackOverWhiteIsDrawnMidGrey) {
  Field(0).placeholder = "MMMM";
  Field(0).placeholderColor = ZqColor(0, 0, 0, 128);
  // The darkest pixel reaches the full blend only where a stroke covers it completely, which large
  // letters provide.
  Field(0).SetTextSize(20);
  Edit(0, "");
  // Black at alpha 128 leaves 255 - 128 = 127 of the white beneath. The result is opaque, so
  // drawing it does not blend a second time.
  EXPECT_EQ(Entry().PlaceholderColor(), ZqColor(127, 127, 127, 255));
  port_->RunPending();
  const ZqRect r = Entry().GetOverlayRect();
  uint32_t darkest = 0xFFFFFF;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    // Right of the caret, which stands at the text's start.
    for (int32_t x = r.left + 4; x < r.left + 60; ++x) {
      const uint32_t p = Pixel(*port_, x, y);
      // Grey only, nothing darker than the blend.
      EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
      darkest = std::min(darkest, p & 0xFF);
    }
  }
  // Exactly 127: a lighter value would mean no pixel was fully covered, a darker one a wrong
  // blend.
  EXPECT_EQ(darkest, 127u);
  // Typing hides it.
  Type("a");
  EXPECT_EQ(Entry().DisplayText(), "a");
}

TEST_F(TextEntryTest, ASecureFieldShowsOnlyMasksAndNeverReachesTheClipboard) {
  Field(0).secure = true;
  ZqHeadlessSetSelectionText(0, "before");
  Edit(0, "se\xC3\xA7ret");
  // Six bullets of three bytes each for six characters, although the text has seven bytes: masks
  // are counted by character.
  EXPECT_EQ(Entry().DisplayText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
  Key(XK_c, kCtrl);
  Key(XK_x, kCtrl);
  Key(XK_Delete, kShift);
  EXPECT_EQ(ZqHeadlessSelectionText(0), "before");
  EXPECT_EQ(ZqHeadlessSelectionText(1), "");
  // The two cuts, Ctrl+X and Shift+Delete, must leave the text alone as well as the clipboard.
  EXPECT_EQ(Entry().Text(), "se\xC3\xA7ret");
  // A double click selects everything, not a word.
  Type("a b");
  const ZqRect r = Entry().GetOverlayRect();
  // The clock does not move between the two clicks, which makes them a double click. Selecting one
  // word would show where the spaces in a secret are.
  Click(ZqPoint(r.left + 5, r.top + 5));
  Click(ZqPoint(r.left + 5, r.top + 5));
  EXPECT_EQ(Entry().Editor().SelectedText(), "a b");
  EXPECT_EQ(ZqHeadlessSelectionText(1), "");
}

TEST_F(TextEntryTest, AMaximumOfFiveTakesGruessTypedAndHalfOfAPaste) {
  Field(0).SetMaxLength(5);
  Edit(0, "");
  // Four characters in six bytes. The limit counts characters, so one place is left and the paste
  // of two letters is cut to one.
  Type("Gr\xC3\xBC\xC3\x9F");
  ZqHeadlessSetSelectionText(0, "ee");
  Key(XK_v, kCtrl);
  Key(XK_Return);
  EXPECT_EQ(log_.back(), "end 0");
  // The literal is split because a hex escape takes in all hex digits that follow, and the e would
  // become part of it.
  EXPECT_EQ(log_[log_.size() - 2], "commit Gr\xC3\xBC\xC3\x9F" "e");
}

TEST_F(TextEntryTest, PastedBytesThatAreNotUtf8AreDropped) {
  Edit(0, "");
  ZqHeadlessSetSelectionText(0, "a\xFF\xC3(b\xED\xA0\x80\n c");
  Key(XK_Insert, kShift);
  // FF is never valid, C3 lacks its continuation byte and ED A0 80 encodes a surrogate, so these
  // go while the bracket after C3 stays. In this single-line field the line break and the text
  // behind it are left out too. The whole paste is one edit.
  EXPECT_EQ(log_, (Log{"edited a(b"}));
}

// ---- Editing keys ----

struct KeyStep {
  uint32_t keysym;
  uint32_t state;
};

// The last three fields give the state after the keys. The clipboard starts as <clip>, so that
// value means nothing was copied or cut.
struct EditCase {
  const char* name;
  const char* start;
  std::vector<KeyStep> keys;
  const char* text;
  const char* selected;
  const char* clipboard;
};

class TextEntryKeys : public TextEntryTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TextEntryKeys, EditAsADesktopFieldDoes) {
  const EditCase& c = GetParam();
  ZqHeadlessSetSelectionText(0, "<clip>");
  // Opening the editor selects the whole text, which is why cases that need a bare caret begin
  // with Home, End or an arrow.
  Edit(0, c.start);
  for (const KeyStep& k : c.keys) Key(k.keysym, k.state);
  EXPECT_EQ(Entry().Text(), c.text);
  EXPECT_EQ(Entry().Editor().SelectedText(), c.selected);
  EXPECT_EQ(ZqHeadlessSelectionText(0), c.clipboard);
}

// Modifier bits as X puts them in a key event's state; they combine, so kC | kS is 0x5.
constexpr uint32_t kS = 0x1;
constexpr uint32_t kC = 0x4;

// CtrlLeftToTheWordBefore goes from the end at 14 to the start of three at 9, then with Shift to
// the start of two at 4, so both spaces belong to the selection. CtrlXCuts takes the two letters
// before the end and leaves the space after cut.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextEntryKeys,
    ::testing::Values(
        EditCase{"LeftCollapsesTheSelection", "abc", {{XK_Left, 0}, {XK_Delete, 0}}, "bc", "", "<clip>"},
        EditCase{"RightThenBackspace", "abc", {{XK_Right, 0}, {XK_BackSpace, 0}}, "ab", "", "<clip>"},
        EditCase{"ShiftLeftSelects", "abc", {{XK_End, 0}, {XK_Left, kS}, {XK_Left, kS}}, "abc", "bc", "<clip>"},
        EditCase{"ShiftHome", "abc", {{XK_End, 0}, {XK_Left, 0}, {XK_Home, kS}}, "abc", "ab", "<clip>"},
        EditCase{"ShiftEnd", "abc", {{XK_Home, 0}, {XK_Right, 0}, {XK_End, kS}}, "abc", "bc", "<clip>"},
        EditCase{"BackspaceAtStart", "abc", {{XK_Home, 0}, {XK_BackSpace, 0}}, "abc", "", "<clip>"},
        EditCase{"DeleteAtEnd", "abc", {{XK_End, 0}, {XK_Delete, 0}}, "abc", "", "<clip>"},
        EditCase{"BackspaceAWholeCharacter", "a\xF0\x9D\x84\x9E", {{XK_End, 0}, {XK_BackSpace, 0}}, "a", "",
                 "<clip>"},
        EditCase{"CtrlACopy", "all of it", {{XK_a, kC}, {XK_c, kC}}, "all of it", "all of it", "all of it"},
        EditCase{"CtrlXCuts", "cut me", {{XK_End, 0}, {XK_Left, kS}, {XK_Left, kS}, {XK_x, kC}}, "cut ", "", "me"},
        EditCase{"CtrlVReplacesTheSelection", "abc", {{XK_v, kC}}, "<clip>", "", "<clip>"},
        EditCase{"CtrlInsertCopies", "xyz", {{XK_Insert, kC}}, "xyz", "xyz", "xyz"},
        EditCase{"CtrlRightToTheNextWord", "one two", {{XK_Home, 0}, {XK_Right, kC | kS}}, "one two", "one ",
                 "<clip>"},
        EditCase{"CtrlLeftToTheWordBefore", "one two  three", {{XK_End, 0}, {XK_Left, kC}, {XK_Left, kC | kS}},
                 "one two  three", "two  ", "<clip>"},
        EditCase{"CopyWithoutSelection", "abc", {{XK_End, 0}, {XK_c, kC}}, "abc", "", "<clip>"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// ---- The mouse ----

TEST_F(TextEntryTest, ClickPlacesTheCaretDragSelectsDoubleClickTakesAWord) {
  Edit(0, "alpha beta gamma");
  const ZqRect r = Entry().GetOverlayRect();
  const int32_t y = r.top + 5;
  // 2 pixels in is still left of the text, which begins at 3, so the caret goes to offset 0.
  Click(ZqPoint(r.left + 2, y));
  EXPECT_EQ(Entry().Editor().Caret(), 0);
  EXPECT_FALSE(Entry().Editor().HasSelection());
  // Press at the start, drag far right: everything up to the end.
  ZqHeadlessAdvanceClock(1000);
  // The second that has passed keeps this press from joining the click before it as a double
  // click.
  port_->InjectButton(true, 1, ZqPoint(r.left + 2, y));
  // The pointer leaves the editor here, and the drag must go on selecting all the same.
  port_->InjectMotion(ZqPoint(r.right + 50, y), 0x100);
  port_->InjectButton(false, 1, ZqPoint(r.right + 50, y));
  EXPECT_EQ(Entry().Editor().SelectedText(), "alpha beta gamma");
  EXPECT_EQ(ZqHeadlessSelectionText(1), "alpha beta gamma");
  // A double click on the middle word.
  ZqHeadlessAdvanceClock(1000);
  const int32_t x = Entry().CaretX();  // the end
  // The drag left the caret at the end of the text, so this is the middle between the text's start
  // and its end, which falls inside beta.
  const int32_t mid = r.left + 3 + (x - r.left - 3) / 2;
  Click(ZqPoint(mid, y));
  Click(ZqPoint(mid, y));
  EXPECT_EQ(Entry().Editor().SelectedText(), "beta");
  EXPECT_TRUE(log_.empty()) << "nothing reached the tree";
  // Over the editor the pointer is the text cursor; beside it, the port's.
  port_->InjectMotion(ZqPoint(r.left + 10, y));
  EXPECT_EQ(port_->ShownCursor(), kZqCursorText);
  port_->InjectMotion(ZqPoint(300, 280));
  EXPECT_EQ(port_->ShownCursor(), kZqCursorArrow);
  // The middle button pastes the primary selection where it points.
  ZqHeadlessSetSelectionText(1, "X");
  ZqHeadlessAdvanceClock(1000);
  Click(ZqPoint(r.left + 2, y), 2);
  // The X lands at the point clicked and does not replace beta, which was selected until then.
  EXPECT_EQ(Entry().Text(), "Xalpha beta gamma");
}

// ---- Scrolling ----

TEST_F(TextEntryTest, ALongLineScrollsToKeepTheCaretInside) {
  Edit(0, "");
  Type(std::string(60, 'w'));
  const ZqRect r = Entry().GetOverlayRect();
  EXPECT_GT(Entry().ScrollX(), 0);
  EXPECT_LT(Entry().CaretX(), r.right);
  // The line scrolls just far enough: the caret ends in the last 2 pixels before the right edge.
  EXPECT_GE(Entry().CaretX(), r.right - 2);
  Key(XK_Home);
  EXPECT_EQ(Entry().ScrollX(), 0);
  EXPECT_EQ(Entry().CaretX(), r.left + 3);
}

TEST_F(TextEntryTest, SeveralLinesWrapAndScrollDownToTheCaret) {
  Field(0).SetAlignment(0x80);
  Edit(0, "");
  Type("one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
  EXPECT_TRUE(Entry().IsMultiLine());
  // The text has no line breaks, so a vertical scroll can come only from wrapping.
  EXPECT_GT(Entry().ScrollY(), 0);
  const ZqRect r = Entry().GetOverlayRect();
  EXPECT_LT(Entry().CaretX(), r.right);
  // Ctrl+Home goes to the start of the whole text, so the scroll has to return to 0.
  Key(XK_Home, kC);
  EXPECT_EQ(Entry().ScrollY(), 0);
  Key(XK_Down);
  // Down from offset 0 must reach the next wrapped line, hence an offset above 0.
  EXPECT_GT(Entry().Editor().Caret(), 0);
}

}  // namespace
