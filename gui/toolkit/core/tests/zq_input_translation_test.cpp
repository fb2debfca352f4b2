// Native mouse and key events into toolkit kinds, buttons, key codes and
// modifiers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_input_translation.h"

namespace {

// The defaults keep successive events at one point and time, so a test spells out only what it
// varies.
ZqNativeEvent Button(int32_t type, uint32_t button, uint32_t time = 0, ZqPoint p = ZqPoint(50, 50),
                     uint32_t state = 0) {
  ZqNativeEvent e;
  e.type = type;
  e.button = button;
  e.time = time;
  e.point = p;
  e.state = state;
  return e;
}

// The translation state lives in the fixture, so the Run calls of one test form a sequence: a
// press changes what the next event means. Each test gets a fresh fixture and so starts with no
// button held.
class MouseTranslation : public ::testing::Test {
 protected:
  // kind, then the button or delta.
  std::pair<int32_t, int32_t> Run(const ZqNativeEvent& e) {
    // Starts at a value that is no button. Tests compare only the kind where the button has no
    // meaning.
    int32_t button = -1;
    const int32_t kind = ZqTranslateMouseEvent(&state, e, &button, &modifiers);
    return {kind, button};
  }
  ZqMouseTranslationState state;
  uint8_t modifiers = 0;
};

using KB = std::pair<int32_t, int32_t>;

TEST_F(MouseTranslation, LeftClickAndRightClick) {
  EXPECT_EQ(Run(Button(kZqNativeButtonPress, 1)), KB(kZqMousePress, 0));
  EXPECT_EQ(Run(Button(kZqNativeButtonRelease, 1)), KB(kZqMouseRelease, 0));
  // Native button 3 becomes 1, while native 1 became 0 above.
  EXPECT_EQ(Run(Button(kZqNativeButtonPress, 3, 5000)), KB(kZqMousePress, 1));
  EXPECT_EQ(Run(Button(kZqNativeButtonRelease, 3, 5000)), KB(kZqMouseRelease, 1));
}

// The right button is swallowed as a pair: if only its press were dropped, receivers would get a
// release they saw no press for. The left button's own release still comes through.
TEST_F(MouseTranslation, RightPressWhileLeftHeldAndItsReleaseAreNoEvents) {
  Run(Button(kZqNativeButtonPress, 1));
  EXPECT_EQ(Run(Button(kZqNativeButtonPress, 3, 10)).first, kZqMouseNone);
  EXPECT_EQ(Run(Button(kZqNativeButtonRelease, 3, 20)).first, kZqMouseNone);
  EXPECT_EQ(Run(Button(kZqNativeButtonRelease, 1, 30)).first, kZqMouseRelease);
}

// A wheel notch arrives as a native press and release of button 4 or 5. Only the press counts, or
// each notch would scroll twice.
TEST_F(MouseTranslation, WheelNotchesAndOtherButtons) {
  EXPECT_EQ(Run(Button(kZqNativeButtonPress, 4)), KB(kZqMouseWheel, 1));
  EXPECT_EQ(Run(Button(kZqNativeButtonPress, 5)), KB(kZqMouseWheel, -1));
  EXPECT_EQ(Run(Button(kZqNativeButtonRelease, 4)).first, kZqMouseNone);
  for (uint32_t b : {2u, 6u, 7u}) {
    EXPECT_EQ(Run(Button(kZqNativeButtonPress, b)).first, kZqMouseNone) << b;
    EXPECT_EQ(Run(Button(kZqNativeButtonRelease, b)).first, kZqMouseNone) << b;
  }
  EXPECT_EQ(Run(Button(kZqNativeMotion, 0)).first, kZqMouseMove);
}

TEST_F(MouseTranslation, SecondPressWithinTheTimeAndBoxIsADoubleClick) {
  Run(Button(kZqNativeButtonPress, 1, 1000));
  Run(Button(kZqNativeButtonRelease, 1, 1100));
  // 500 after the first press and 2 pixels off on both axes still counts. The next test shows that
  // 501 or 3 pixels does not.
  EXPECT_EQ(Run(Button(kZqNativeButtonPress, 1, 1500, ZqPoint(52, 48))), KB(kZqMouseDoubleClick, 0));
  // The double click took no button down: its real release is no event.
  EXPECT_EQ(Run(Button(kZqNativeButtonRelease, 1, 1550)).first, kZqMouseNone);
  // A third press starts over.
  EXPECT_EQ(Run(Button(kZqNativeButtonPress, 1, 1600)).first, kZqMousePress);
}

// Each press fails on one condition alone. The first comes 501 after the last one, the second 99
// after but 3 pixels away, and the third 100 after at the same point but with the other button.
TEST_F(MouseTranslation, TooLateTooFarOrAnotherButtonIsAPress) {
  Run(Button(kZqNativeButtonPress, 1, 1000));
  Run(Button(kZqNativeButtonRelease, 1, 1000));
  EXPECT_EQ(Run(Button(kZqNativeButtonPress, 1, 1501)).first, kZqMousePress);
  Run(Button(kZqNativeButtonRelease, 1, 1502));
  EXPECT_EQ(Run(Button(kZqNativeButtonPress, 1, 1600, ZqPoint(53, 50))).first, kZqMousePress);
  Run(Button(kZqNativeButtonRelease, 1, 1600));
  EXPECT_EQ(Run(Button(kZqNativeButtonPress, 3, 1700, ZqPoint(53, 50))).first, kZqMousePress);
}

TEST_F(MouseTranslation, StateMaskGivesTheModifiers) {
  Run(Button(kZqNativeMotion, 0, 0, ZqPoint(),
             kZqNativeShiftMask | kZqNativeControlMask | kZqNativeMod1Mask | kZqNativeMod4Mask));
  // The four masks set four separate bits, which together fill the low half of the byte.
  EXPECT_EQ(modifiers, 0xF);
  // The Lock bit must not leak into the modifiers, and those left by the previous event must be
  // gone.
  Run(Button(kZqNativeMotion, 0, 0, ZqPoint(), kZqNativeMod1Mask | 0x2 /* Lock */));
  EXPECT_EQ(modifiers, kZqModAlt);
}

TEST(KeyTranslation, AltFPress) {
  ZqNativeEvent e;
  e.type = kZqNativeKeyPress;
  e.keysym = 'f';
  e.state = kZqNativeMod1Mask;
  ZqKeyCode key;
  uint8_t m;
  EXPECT_EQ(ZqTranslateKeyEvent(e, true, &key, &m), kZqKeyEventDown);
  // Letters are numbered from 1, so f is 6.
  EXPECT_EQ(key, 6);
  EXPECT_EQ(m, kZqModAlt);
  e.type = kZqNativeKeyRelease;
  EXPECT_EQ(ZqTranslateKeyEvent(e, true, &key, &m), kZqKeyEventUp);
}

// Walks the X11 keysyms from left Shift to right Hyper. The key must come back as 0 and not stay
// unset, since the test leaves it uninitialised.
TEST(KeyTranslation, ModifierKeysAloneAreNoEvent) {
  for (uint32_t keysym = 0xffe1; keysym <= 0xffee; ++keysym) {
    if (keysym == 0xffe5) continue;  // Caps Lock is a key of its own
    ZqNativeEvent e;
    e.type = kZqNativeKeyPress;
    e.keysym = keysym;
    ZqKeyCode key;
    uint8_t m;
    EXPECT_EQ(ZqTranslateKeyEvent(e, true, &key, &m), kZqKeyEventNone) << std::hex << keysym;
    EXPECT_EQ(key, 0);
  }
}

// The option matters in one case below: with it the keypad's Enter gives the code of the main
// Enter, 52 in place of 80.
struct KeyCase {
  const char* name;
  uint32_t from;
  bool option;
  int32_t code;
};

class KeySyms : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeySyms, Code) { EXPECT_EQ(ZqKeySymToKeyCode(GetParam().from, GetParam().option), GetParam().code); }

// Codes run without gaps within a group, so the cases test both ends: letters 1 to 26 in either
// case, digits 27 to 36, keypad digits 65 to 74, F1 to F24 81 to 104. X11 sends ISO_Left_Tab for
// Shift+Tab, so it must share Tab's code for backward tabbing to work. The keypad's Home without
// Num Lock gives a code outside the keypad digits, and an unmapped keysym gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, KeySyms,
    ::testing::Values(KeyCase{"a", 'a', false, 1}, KeyCase{"z", 'z', false, 26}, KeyCase{"A", 'A', false, 1},
                      KeyCase{"Z", 'Z', false, 26}, KeyCase{"digit0", '0', false, 27},
                      KeyCase{"digit9", '9', false, 36}, KeyCase{"space", 0x20, false, 37},
                      KeyCase{"underscore", 0x5f, false, 39}, KeyCase{"question", 0x3f, false, 48},
                      KeyCase{"Tab", 0xff09, false, 49}, KeyCase{"ISOLeftTab", 0xfe20, false, 49},
                      KeyCase{"Escape", 0xff1b, false, 50}, KeyCase{"BackSpace", 0xff08, false, 51},
                      KeyCase{"Return", 0xff0d, false, 52}, KeyCase{"Delete", 0xffff, false, 54},
                      KeyCase{"Up", 0xff52, false, 59}, KeyCase{"Right", 0xff53, false, 62},
                      KeyCase{"KP0", 0xffb0, false, 65}, KeyCase{"KP9", 0xffb9, false, 74},
                      KeyCase{"KPDivide", 0xffaf, false, 75}, KeyCase{"KPEnter", 0xff8d, false, 80},
                      KeyCase{"KPEnterAsEnter", 0xff8d, true, 52}, KeyCase{"F1", 0xffbe, false, 81},
                      KeyCase{"F24", 0xffd5, false, 104}, KeyCase{"CapsLock", 0xffe5, false, 105},
                      KeyCase{"Menu", 0xff67, false, 111}, KeyCase{"KPHomeWithoutNumLock", 0xff95, false, 55},
                      KeyCase{"Unknown", 0x20ac, false, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The extended flag is needed because Windows uses one virtual key, 13, for both Enter keys and
// marks the keypad's as extended.
struct VirtualCase {
  const char* name;
  uint32_t from;
  bool extended;
  bool option;
  int32_t code;
};

class VirtualKeys : public ::testing::TestWithParam<VirtualCase> {};

TEST_P(VirtualKeys, Code) {
  const VirtualCase& c = GetParam();
  EXPECT_EQ(ZqVirtualKeyToKeyCode(c.from, c.extended, c.option), c.code);
}

// The expected codes match the keysym table above where both list a key, so later code need not
// know the platform: Escape is 50 and F24 is 104 in both. Shift, Control and Alt give 0, as they
// do not count as keys by themselves.
INSTANTIATE_TEST_SUITE_P(
    Table, VirtualKeys,
    ::testing::Values(VirtualCase{"digit0", 48, false, false, 27}, VirtualCase{"digit9", 57, false, false, 36},
                      VirtualCase{"A", 65, false, false, 1}, VirtualCase{"F", 70, false, false, 6},
                      VirtualCase{"Z", 90, false, false, 26}, VirtualCase{"F1", 112, false, false, 81},
                      VirtualCase{"F24", 135, false, false, 104}, VirtualCase{"Enter", 13, false, false, 52},
                      VirtualCase{"KeypadEnter", 13, true, false, 80},
                      VirtualCase{"KeypadEnterAsEnter", 13, true, true, 52}, VirtualCase{"Tab", 9, false, false, 49},
                      VirtualCase{"Escape", 27, false, false, 50}, VirtualCase{"PrintScreen", 44, false, false, 108},
                      VirtualCase{"Keypad0", 96, false, false, 65}, VirtualCase{"Keypad9", 105, false, false, 74},
                      VirtualCase{"KeypadDivide", 111, false, false, 75},
                      VirtualCase{"Apostrophe", 222, false, false, 45}, VirtualCase{"Shift", 16, false, false, 0},
                      VirtualCase{"Control", 17, false, false, 0}, VirtualCase{"Alt", 18, false, false, 0}),
    [](const ::testing::TestParamInfo<VirtualCase>& info) { return std::string(info.param.name); });

}  // namespace
