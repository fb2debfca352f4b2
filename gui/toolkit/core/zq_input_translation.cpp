#include "gui/toolkit/core/zq_input_translation.h"

#include <cstdlib>

#include "gui/toolkit/core/zq_window_port.h"

namespace {

constexpr uint32_t kButtonLeft = 1;
constexpr uint32_t kButtonRight = 3;
constexpr uint32_t kWheelUp = 4;
constexpr uint32_t kWheelDown = 5;
// Half the side of the box the second press of a double click must hit.
constexpr int32_t kDoubleClickSlop = 2;

struct KeyEntry {
  uint32_t from;
  int32_t code;
};

// Keysyms of the keys outside the letter, digit, keypad-digit and
// function-key blocks; both keysyms of a punctuation key map to its code.
constexpr KeyEntry kKeySyms[] = {
    {0x0020, 37},     {0x0060, 38},     {0x007e, 38},     {0x002d, 39},     {0x005f, 39},     {0x003d, 40},
    {0x002b, 40},     {0x005b, 41},     {0x007b, 41},     {0x005d, 42},     {0x007d, 42},     {0x005c, 43},
    {0x007c, 43},     {0x003b, 44},     {0x003a, 44},     {0x0027, 45},     {0x0022, 45},     {0x002c, 46},
    {0x003c, 46},     {0x002e, 47},     {0x003e, 47},     {0x002f, 48},     {0x003f, 48},     {0xff09, 49},
    {0xfe20, 49},  // Shift+Tab arrives as ISO_Left_Tab
    {0xff1b, 50},     {0xff08, 51},     {0xff0d, 52},     {0xff63, 53},     {0xffff, 54},     {0xff50, 55},
    {0xff57, 56},     {0xff55, 57},     {0xff56, 58},     {0xff52, 59},     {0xff54, 60},     {0xff51, 61},
    {0xff53, 62},     {0xff0b, 63},     {0xff6a, 64},     {0xffaf, 75},     {0xffaa, 76},     {0xffad, 77},
    {0xffab, 78},     {0xffae, 79},     {0xffe5, 105},    {0xff7f, 106},    {0xff14, 107},    {0xff61, 108},
    {0xff15, 108},    {0xff13, 109},    {0x1008ff2f, 110}, {0xff67, 111},
    // The keypad without Num Lock: its keys' other meanings.
    {0xff95, 55},     {0xff96, 61},     {0xff97, 59},     {0xff98, 62},     {0xff99, 60},     {0xff9a, 57},
    {0xff9b, 58},     {0xff9c, 56},     {0xff9d, 63},     {0xff9e, 53},     {0xff9f, 54},
};
constexpr uint32_t kKeySymKeypadEnter = 0xff8d;

constexpr KeyEntry kVirtualKeys[] = {
    {8, 51},    {9, 49},    {12, 63},   {13, 52},   {19, 109},  {20, 105},  {27, 50},   {32, 37},   {33, 57},
    {34, 58},   {35, 56},   {36, 55},   {37, 61},   {38, 59},   {39, 62},   {40, 60},   {42, 108},  {44, 108},
    {45, 53},   {46, 54},   {47, 64},   {93, 111},  {95, 110},  {106, 76},  {107, 78},  {109, 77},  {110, 79},
    {111, 75},  {144, 106}, {145, 107}, {186, 44},  {187, 40},  {188, 46},  {189, 39},  {190, 47},  {191, 48},
    {192, 38},  {219, 41},  {220, 43},  {221, 42},  {222, 45},
};

template <size_t N>
ZqKeyCode Lookup(const KeyEntry (&table)[N], uint32_t from) {
  for (const KeyEntry& e : table) {
    if (e.from == from) return static_cast<ZqKeyCode>(e.code);
  }
  return kZqKeyNoKey;
}

// A press that makes a double click with the last one.
bool IsSecondClick(const ZqMouseTranslationState& s, const ZqNativeEvent& e) {
  return s.havePress && s.pressButton == e.button && e.time - s.pressTime <= ZqGetDoubleClickTime() &&
         std::abs(e.point.x - s.pressPoint.x) <= kDoubleClickSlop &&
         std::abs(e.point.y - s.pressPoint.y) <= kDoubleClickSlop;
}

}  // namespace

uint8_t ZqModifiersFromNativeState(uint32_t state) {
  uint8_t m = 0;
  if (state & kZqNativeShiftMask) m |= kZqModShift;
  if (state & kZqNativeControlMask) m |= kZqModCtrl;
  if (state & kZqNativeMod1Mask) m |= kZqModAlt;
  if (state & kZqNativeMod4Mask) m |= kZqModWindows;
  return m;
}

int32_t ZqTranslateMouseEvent(ZqMouseTranslationState* s, const ZqNativeEvent& e, int32_t* buttonOrDelta,
                              uint8_t* modifiers) {
  *buttonOrDelta = kZqButtonLeft;
  *modifiers = ZqModifiersFromNativeState(e.state);
  switch (e.type) {
    case kZqNativeMotion:
      return kZqMouseMove;
    case kZqNativeButtonPress: {
      if (e.button == kWheelUp || e.button == kWheelDown) {
        *buttonOrDelta = e.button == kWheelUp ? 1 : -1;
        return kZqMouseWheel;
      }
      if (e.button != kButtonLeft && e.button != kButtonRight) return kZqMouseNone;
      const bool right = e.button == kButtonRight;
      if (right) *buttonOrDelta = kZqButtonRight;
      // One button at a time: the other one's press is not an event.
      if (right ? s->leftDown : s->rightDown) return kZqMouseNone;
      if (IsSecondClick(*s, e)) {
        // A third press starts over.
        s->havePress = false;
        return kZqMouseDoubleClick;
      }
      s->havePress = true;
      s->pressButton = e.button;
      s->pressTime = e.time;
      s->pressPoint = e.point;
      (right ? s->rightDown : s->leftDown) = true;
      return kZqMousePress;
    }
    case kZqNativeButtonRelease: {
      if (e.button != kButtonLeft && e.button != kButtonRight) return kZqMouseNone;
      const bool right = e.button == kButtonRight;
      if (right) *buttonOrDelta = kZqButtonRight;
      bool& down = right ? s->rightDown : s->leftDown;
      if (!down) return kZqMouseNone;
      down = false;
      return kZqMouseRelease;
    }
    default:
      return kZqMouseNone;
  }
}

ZqKeyCode ZqKeySymToKeyCode(uint32_t keysym, bool keypadEnterAsEnter) {
  if (keysym >= 'a' && keysym <= 'z') return static_cast<ZqKeyCode>(keysym - 'a' + 1);
  if (keysym >= 'A' && keysym <= 'Z') return static_cast<ZqKeyCode>(keysym - 'A' + 1);
  if (keysym >= '0' && keysym <= '9') return static_cast<ZqKeyCode>(keysym - '0' + kZqKey0);
  if (keysym >= 0xffb0 && keysym <= 0xffb9) return static_cast<ZqKeyCode>(keysym - 0xffb0 + kZqKeyPad0);
  if (keysym >= 0xffbe && keysym <= 0xffd5) return static_cast<ZqKeyCode>(keysym - 0xffbe + kZqKeyF1);
  if (keysym == kKeySymKeypadEnter) return keypadEnterAsEnter ? kZqKeyEnter : kZqKeyPadEnter;
  return Lookup(kKeySyms, keysym);
}

int32_t ZqTranslateKeyEvent(const ZqNativeEvent& e, bool keypadEnterAsEnter, ZqKeyCode* key, uint8_t* modifiers) {
  *key = ZqKeySymToKeyCode(e.keysym, keypadEnterAsEnter);
  *modifiers = ZqModifiersFromNativeState(e.state);
  if (*key == kZqKeyNoKey) return kZqKeyEventNone;
  if (e.type == kZqNativeKeyPress) return kZqKeyEventDown;
  if (e.type == kZqNativeKeyRelease) return kZqKeyEventUp;
  return kZqKeyEventNone;
}

ZqKeyCode ZqVirtualKeyToKeyCode(uint32_t v, bool extended, bool keypadEnterAsEnter) {
  if (v >= '0' && v <= '9') return static_cast<ZqKeyCode>(v - 21);
  if (v >= 'A' && v <= 'Z') return static_cast<ZqKeyCode>(v - 64);
  if (v >= 112 && v <= 135) return static_cast<ZqKeyCode>(v - 31);
  if (v == 13 && extended) return keypadEnterAsEnter ? kZqKeyEnter : kZqKeyPadEnter;
  if (v >= 96 && v <= 105) return static_cast<ZqKeyCode>(v - 96 + kZqKeyPad0);
  return Lookup(kVirtualKeys, v);
}
