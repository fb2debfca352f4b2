/*
 * Logs each resize request and can pass it on to the view, and forwards run loop queries to the
 * RunLoop, on which it holds a reference for its whole life.
 */
#include "platform/vst3/testing/plug_frame.h"

namespace Steinberg::HostKit {

PlugFrame::PlugFrame(RunLoop* runLoop) : runLoop_(runLoop) {
  if (runLoop_ != nullptr) runLoop_->addRef();
}

PlugFrame::~PlugFrame() {
  if (runLoop_ != nullptr) runLoop_->release();
}

tresult PlugFrame::queryInterface(const TUID queried, void** obj) {
  if (obj != nullptr && runLoop_ != nullptr && Linux::IRunLoop::iid.matches(queried)) {
    return runLoop_->queryInterface(queried, obj);
  }
  return Hosting::KitObject<IPlugFrame>::queryInterface(queried, obj);
}

tresult PlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  if (view == nullptr || newSize == nullptr) return kInvalidArgument;
  resizes_.push_back(*newSize);
  if (!answersWithOnSize_) return kResultOk;
  // The view gets a copy, so changes it makes do not reach the caller's rectangle.
  ViewRect given = *newSize;
  return view->onSize(&given);
}

}  // namespace Steinberg::HostKit
