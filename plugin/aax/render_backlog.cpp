/*
 * The storage side of the backlog: Make sizes both arrays together, the two Keep calls fill them
 * in, and Drain in the header empties them again.
 */
#include "plugin/aax/render_backlog.h"

#include <new>

bool QvAaxRenderBacklog::Make(uint32_t count) {
  // A count of 0 still allocates one element, so IsMade answers true afterwards.
  values_.reset(new (std::nothrow) float[count > 0 ? count : 1]());
  kept_.reset(new (std::nothrow) bool[count > 0 ? count : 1]());
  if (!values_ || !kept_) {
    values_.reset();
    kept_.reset();
    count_ = 0;
    return false;
  }
  count_ = count;
  anyValue_ = false;
  controllerCount_ = 0;
  return true;
}

void QvAaxRenderBacklog::KeepValue(uint32_t index, float value) {
  if (index >= count_) return;
  values_[index] = value;
  kept_[index] = true;
  anyValue_ = true;
}

void QvAaxRenderBacklog::KeepController(const ControllerChange& change) {
  if (controllerCount_ >= kControllerCapacity) return;
  controllers_[controllerCount_++] = change;
}
