#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_knob_widget.h"

namespace {

constexpr int32_t kSide = 48;

// The large knob's geometry: 64 frames of 48 x 48 in an 8 x 8 grid, each
// frame a gradient of its own so that every frame draws real pixels.
ZqImage* KnobStrip() {
  const int32_t width = 8 * kSide;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * width);
  for (int32_t y = 0; y < width; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const auto frame = static_cast<uint32_t>((y / kSide) * 8 + x / kSide);
      pixels[y * width + x] = 0xFF000000u | (frame * 4) << 16 | static_cast<uint32_t>(x % kSide * 5) << 8 |
                              static_cast<uint32_t>(y % kSide * 5);
    }
  }
  const std::vector<uint8_t> png = ZqEncodePng(pixels, width, width);
  return ZqImage::CreateFromMemory(png.data(), png.size(), 8, 8);
}

ZqKnobWidget* AddKnob(ZqRootWidget* root, ZqImage* strip, ZqPoint at, int32_t maximum) {
  auto* knob = new ZqKnobWidget(1, ZqRect::FromSize(at.x, at.y, kSide, kSide));
  knob->SetImage(strip, false);
  knob->SetRange(0, maximum, false);
  root->AddChild(knob, false);
  return knob;
}

class Window {
 public:
  Window() {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(400, 300);
    Root()->SetVisible(true, false);
    strip_ = KnobStrip();
  }
  ~Window() {
    strip_->Release();
    port_.reset();
    ZqToolkitShutdown();
  }
  ZqRootWidget* Root() { return port_->GetRootWidget(); }
  ZqWindowPortHeadless& Port() { return *port_; }
  ZqImage* Strip() { return strip_; }

 private:
  std::unique_ptr<ZqWindowPortHeadless> port_;
  ZqImage* strip_ = nullptr;
};

// One drag event as the window sees it: the pointer moves a pixel up or
// down on a held 48 x 48 knob of 64 frames (one value a frame), the value
// changes, the knob repaints its frame and the paint presents it.
void KnobDragEvent(benchmark::State& state) {
  {
    Window window;
    ZqKnobWidget* knob = AddKnob(window.Root(), window.Strip(), ZqPoint(100, 100), 63);
    knob->SetValue(32, kZqNotifyProgramValueChange, false);
    window.Root()->Invalidate();
    window.Port().RunPending();
    const ZqPoint centre(124, 124);
    window.Port().InjectMotion(centre);
    window.Port().InjectButton(true, 1, centre);
    window.Port().RunPending();
    bool up = false;
    for (auto _ : state) {
      up = !up;
      window.Port().InjectMotion(up ? ZqPoint(124, 123) : centre);
      window.Port().RunPending();
    }
    if (knob->GetValue() != (up ? 33 : 32)) state.SkipWithError("the knob did not follow the drag");
    window.Port().InjectButton(false, 1, centre);
    window.Port().RunPending();
  }
}
BENCHMARK(KnobDragEvent)->Unit(benchmark::kMicrosecond);

// One root tick while 20 smoothed knobs glide: each moves one step towards
// its target, repaints, and the paint presents them all.
void KnobSmoothingTick(benchmark::State& state) {
  {
    Window window;
    std::vector<ZqKnobWidget*> knobs;
    for (int32_t k = 0; k < 20; ++k) {
      ZqKnobWidget* knob = AddKnob(window.Root(), window.Strip(), ZqPoint(4 + (k % 7) * 56, 4 + (k / 7) * 56),
                                   1000000);
      knob->SetSmoothing(0.99f);
      // 1 px of drag is 1000 units: a whole turn glides for some 1400 ticks.
      knob->SetScales(1000000, 1000);
      window.Root()->RegisterTimerReceiver(knob, true);
      knobs.push_back(knob);
    }
    window.Root()->Invalidate();
    window.Port().RunPending();
    // Turns every knob to the far end; done again whenever they arrive.
    auto aim = [&]() {
      for (ZqKnobWidget* knob : knobs) {
        const bool atTop = knob->GetValue() > 500000;
        knob->OnMouseDown(ZqPoint(24, 24), kZqButtonLeft, 0);
        knob->OnMouseDrag(true, ZqPoint(24, 24), ZqPoint(24, atTop ? 1024 : -976), 0);
        knob->OnMouseUp(true, ZqPoint(24, 24), kZqButtonLeft, 0);
      }
    };
    aim();
    for (auto _ : state) {
      if (knobs[0]->GetValue() == knobs[0]->GetTargetValue()) aim();
      ZqHeadlessAdvanceClock(10);
      window.Port().RunPending();
    }
    if (knobs[0]->GetValue() == 0) state.SkipWithError("the knobs did not glide");
    for (ZqKnobWidget* knob : knobs) window.Root()->RegisterTimerReceiver(knob, false);
  }
}
BENCHMARK(KnobSmoothingTick)->Unit(benchmark::kMicrosecond);

}  // namespace
