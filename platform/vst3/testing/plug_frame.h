// The host's frame around a plug-in view. On Linux a view finds the host's
// run loop by querying its frame, so the frame answers IRunLoop with the
// run loop it was given.
#pragma once

#include <vector>

#include "platform/vst3/plug_view.h"
#include "platform/vst3/hosting/kit_object.h"
#include "platform/vst3/testing/run_loop.h"

namespace Steinberg::HostKit {

class PlugFrame : public Hosting::KitObject<IPlugFrame> {
 public:
  // A null run loop makes a host that offers none.
  explicit PlugFrame(RunLoop* runLoop);

  tresult queryInterface(const TUID queried, void** obj) override;
  // Records the size and, as hosts do once their window has the new size,
  // calls the view's onSize with it.
  tresult resizeView(IPlugView* view, ViewRect* newSize) override;

  const std::vector<ViewRect>& resizes() const { return resizes_; }
  // Off: the host records the request but leaves the view alone.
  void setAnswersWithOnSize(bool answer) { answersWithOnSize_ = answer; }

 protected:
  ~PlugFrame() override;

 private:
  RunLoop* runLoop_;
  std::vector<ViewRect> resizes_;
  bool answersWithOnSize_ = true;
};

}  // namespace Steinberg::HostKit
