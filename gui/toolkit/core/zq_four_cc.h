// Four-character codes: notification codes, widget type codes and the ids of
// internal children are 32-bit words written as four characters, the first
// character in the most significant byte, so that ZqFourCC("!pvc") is
// 0x21707663. The helper replaces multi-character literals, whose value the
// language leaves to the compiler.
#pragma once

#include <cstdint>

typedef uint32_t ZqNotifyCode;
typedef uint32_t ZqWidgetType;

constexpr uint32_t ZqFourCC(const char (&text)[5]) {
  return (uint32_t{static_cast<unsigned char>(text[0])} << 24) |
         (uint32_t{static_cast<unsigned char>(text[1])} << 16) |
         (uint32_t{static_cast<unsigned char>(text[2])} << 8) | uint32_t{static_cast<unsigned char>(text[3])};
}
