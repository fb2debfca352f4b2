// The value widgets' tests: the button fixture's port, clock and record of
// notifications, with drags, wheel notches and keys held with modifiers,
// and frame grids whose frames each have a colour of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/widgets/tests/button_fixture.h"

class ValueTest : public ButtonTest {
 protected:
  static constexpr uint32_t kLeft = 0xff51;
  static constexpr uint32_t kRight = 0xff53;
  static constexpr uint32_t kPageUp = 0xff55;
  static constexpr uint32_t kPageDown = 0xff56;
  static constexpr uint32_t kShift = 1;
  static constexpr uint32_t kAlt = 8;  // Mod1

  static uint32_t FrameColor(int32_t frame) {
    return 0xFF000000u | static_cast<uint32_t>(frame * 3 + 20) << 16 | 0x4060u;
  }
  // rows x columns frames of side x side pixels, frame k in FrameColor(k),
  // read row by row.
  static ZqImage* MakeFrameGrid(int32_t rows, int32_t columns, int32_t side) {
    const int32_t width = columns * side;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * rows * side);
    for (int32_t y = 0; y < rows * side; ++y) {
      for (int32_t x = 0; x < width; ++x) pixels[y * width + x] = FrameColor((y / side) * columns + x / side);
    }
    const std::vector<uint8_t> png =
        ZqEncodePng(pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(rows * side));
    return ZqImage::CreateFromMemory(png.data(), png.size(), static_cast<uint32_t>(rows),
                                     static_cast<uint32_t>(columns));
  }

  // Presses at from, moves through every point, releases at the last.
  void Drag(ZqPoint from, const std::vector<ZqPoint>& through) {
    Press(from);
    for (ZqPoint p : through) Move(p);
    Release(through.empty() ? from : through.back());
  }
  void KeyWith(uint32_t keysym, uint32_t state) {
    port_->InjectKey(true, keysym, state);
    Step();
    port_->InjectKey(false, keysym, state);
    Step();
  }
  // One notch away from the user (up) or towards.
  void Notch(ZqPoint at, bool up, uint32_t state = 0) {
    port_->InjectButton(true, up ? 4 : 5, at, state);
    Step();
    port_->InjectButton(false, up ? 4 : 5, at, state);
    Step();
  }
  std::vector<int32_t> Values(const std::string& code) const {
    std::vector<int32_t> values;
    for (const Heard& h : heard_) {
      if (h.code == code) values.push_back(h.value);
    }
    return values;
  }
  int32_t Count(const std::string& code) const { return static_cast<int32_t>(Values(code).size()); }
};
