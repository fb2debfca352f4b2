// The view every editor builds on: it keeps its controller (referenced) and
// tells it when the view is attached, removed and destroyed; it keeps the
// host's frame, the parent it was attached to and its rectangle. Which
// window kinds it takes, and what it opens, are the derived view's.
#pragma once

#include <atomic>

#include "platform/vst3/plug_view.h"
#include "platform/vst3/sdk/edit_controller.h"

namespace Steinberg::Vst {

class EditorView : public IPlugView {
 public:
  // controller may be null; the rectangle may be null (all zero).
  EditorView(EditController* controller, const ViewRect* size);
  EditorView(const EditorView&) = delete;
  EditorView& operator=(const EditorView&) = delete;

  tresult queryInterface(const TUID queried, void** obj) override;
  uint32 addRef() override { return refs_.fetch_add(1) + 1; }
  uint32 release() override {
    const uint32 left = refs_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }

  // None by default.
  tresult isPlatformTypeSupported(FIDString type) override;
  // Keeps the parent and tells the controller; the derived view opens its
  // window first.
  tresult attached(void* parent, FIDString type) override;
  // Forgets the parent and tells the controller.
  tresult removed() override;
  tresult onWheel(float) override { return kResultFalse; }
  tresult onKeyDown(char16, int16, int16) override { return kResultFalse; }
  tresult onKeyUp(char16, int16, int16) override { return kResultFalse; }
  tresult getSize(ViewRect* size) override;
  // Stores the rectangle.
  tresult onSize(ViewRect* newSize) override;
  tresult onFocus(TBool) override { return kResultFalse; }
  // Kept, not referenced: the host's frame outlives the view's attachment.
  tresult setFrame(IPlugFrame* frame) override;
  tresult canResize() override { return kResultFalse; }
  tresult checkSizeConstraint(ViewRect*) override { return kResultFalse; }

  EditController* getController() const { return controller_; }
  IPlugFrame* getFrame() const { return frame_; }
  void* getSystemWindow() const { return systemWindow_; }
  const ViewRect& getRect() const { return rect_; }
  void setRect(const ViewRect& rect) { rect_ = rect; }

 protected:
  // Tells the controller the view is gone, then releases it.
  virtual ~EditorView();

 private:
  std::atomic<uint32> refs_{1};
  EditController* controller_;
  IPlugFrame* frame_ = nullptr;
  void* systemWindow_ = nullptr;
  ViewRect rect_{};
};

}  // namespace Steinberg::Vst
