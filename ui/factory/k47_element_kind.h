// The element kinds the skin engine asks the widget-create delegate for, in
// the delegate's slot order, and the reserved slot the framework's factory
// adds after them: one value per create operation.
#pragma once

#include <cstdint>

enum class K47ElementKind : int32_t {
  kPanel = 1,
  kScrollablePanel,
  kImage,
  kImageMenu,
  kToggle,
  kPushButton,
  kRadioButton,
  kRadioGroup,
  kKnob,
  kSlider,
  kXYPad,
  kStatusBar,
  kText,
  kTextEdit,
  kNumberTextEdit,
  kTextMenu,
  kListBox,
  kTree,
  kTable,
  kGrid,
  kUpDown,
  kCustom,
  kScript,
  kReserved,
};

constexpr int32_t kK47ElementKindCount = 24;
