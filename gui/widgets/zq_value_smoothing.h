// The glide the knob and the slider share: the value the user set (the
// target) and the shown value (the widget's value) that follows it on the
// root's ticks, and the end of a gesture that waits for the glide to
// arrive. Ticks reach the widget only while it has the focus.
#pragma once

#include <cstdint>

class ZqWidget;

struct ZqValueSmoothing {
  int32_t target = 0;
  float weight = 0;  // of the old value per tick
  uint8_t on = 0;
  // '!vce' waits until the shown value arrives.
  uint8_t endPending = 0;

  // On with weight when it lies in 0.01..0.99 (true), else off.
  bool Set(float x);
  // One tick: the value moves towards the target ('!avc'); once it is
  // within 1 it takes the target, and a pending end is sent.
  void Tick(ZqWidget& widget);
  // The widget's ticks follow its focus while on; losing the focus with
  // the glide unfinished jumps to the target and ends the gesture.
  void FocusChanged(ZqWidget& widget, bool gained, bool redraw);
  // A release: the end waits for the glide, or is sent now.
  void Release(ZqWidget& widget);
};
