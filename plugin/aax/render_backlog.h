// What met a busy processor on the render thread: the latest host value of
// each host index and the controller changes in their order, kept for the
// next render call that gets the processor lock. The host sends a value
// once; dropping it would leave host and processor apart until the next
// automation point.
//
// Made on the main thread before rendering starts; after that only the
// render thread uses it. Fixed storage: the render thread never allocates.
#pragma once

#include <cstdint>
#include <memory>

class QvAaxRenderBacklog {
 public:
  static constexpr uint32_t kControllerCapacity = 256;

  struct ControllerChange {
    uint8_t controller;
    uint8_t value;
    bool playing;
  };

  // Room for host indexes below count. -> false when it cannot be had
  bool Make(uint32_t count);
  bool IsMade() const { return values_ != nullptr; }

  // A later value of the same index replaces the earlier one; an index
  // outside the room is not kept.
  void KeepValue(uint32_t index, float value);
  // A full list keeps the oldest changes and drops the newest.
  void KeepController(const ControllerChange& change);

  // Hands the kept values (by index) and then the controller changes (in
  // order) to the callbacks and forgets them.
  template <typename OnValue, typename OnController>
  void Drain(OnValue onValue, OnController onController) {
    if (!anyValue_ && controllerCount_ == 0) return;
    if (anyValue_) {
      for (uint32_t k = 0; k < count_; ++k) {
        if (!kept_[k]) continue;
        kept_[k] = false;
        onValue(k, values_[k]);
      }
      anyValue_ = false;
    }
    for (uint32_t k = 0; k < controllerCount_; ++k) onController(controllers_[k]);
    controllerCount_ = 0;
  }

 private:
  uint32_t count_ = 0;
  std::unique_ptr<float[]> values_;
  std::unique_ptr<bool[]> kept_;
  bool anyValue_ = false;
  ControllerChange controllers_[kControllerCapacity] = {};
  uint32_t controllerCount_ = 0;
};
