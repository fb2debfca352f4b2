// A view whose answers the test sets and whose calls it records, the
// controller that makes it, and a window that only records.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/hosting/kit_object.h"
#include "platform/vst3/plug_view.h"
#include "platform/vst3/sdk/edit_controller.h"
#include "standalone/editor/platform_window_types.h"
#include "standalone/runloop/tests/loop_handlers.h"

namespace editor_test {

using namespace Steinberg;

// Tests set the answers before a call and read the records after it. The recorded frame and parent
// are plain pointers without a reference.
class TestView : public Hosting::KitObject<IPlugView, IPlugViewContentScaleSupport> {
 public:
  // Answers.
  ViewRect size{0, 0, 1000, 600};
  // With any answer but kResultOk the caller's rectangle is left untouched.
  tresult getSizeAnswer = kResultOk;
  bool followsOnSize = true;  // onSize changes the size getSize gives
  bool resizable = false;
  bool offersScale = true;
  tresult removedAnswer = kResultOk;
  // checkSizeConstraint: kResultTrue puts `constrained` into the rectangle.
  tresult constraintAnswer = kResultFalse;
  ViewRect constrained{};
  // Runs inside onSize, after the size is recorded and, with followsOnSize, taken over, so a call
  // made from here already sees the new size.
  std::function<void(ViewRect)> duringOnSize;
  bool* destroyed = nullptr;

  // Calls.
  std::vector<std::string> calls;
  std::vector<ViewRect> onSizes;
  std::vector<float> scales;
  IPlugFrame* frame = nullptr;
  void* parent = nullptr;

  // With offersScale off the interface is denied although the class implements it, so one class
  // can play both kinds of view.
  tresult queryInterface(const TUID queried, void** obj) override {
    if (!offersScale && IPlugViewContentScaleSupport::iid.matches(queried)) {
      *obj = nullptr;
      return kNoInterface;
    }
    return KitObject::queryInterface(queried, obj);
  }
  tresult isPlatformTypeSupported(FIDString type) override {
    // The type goes into the text, so comparing calls checks the order of the steps and their
    // argument at once.
    calls.push_back(std::string("isPlatformTypeSupported ") + type);
    return std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
  }
  tresult attached(void* p, FIDString type) override {
    calls.push_back(std::string("attached ") + type);
    parent = p;
    return kResultOk;
  }
  tresult removed() override {
    calls.push_back("removed");
    // Cleared even when removedAnswer is a refusal; only the returned answer tells the caller of
    // it.
    parent = nullptr;
    return removedAnswer;
  }
  tresult onWheel(float) override { return kResultFalse; }
  tresult onKeyDown(char16, int16, int16) override { return kResultFalse; }
  tresult onKeyUp(char16, int16, int16) override { return kResultFalse; }
  tresult getSize(ViewRect* out) override {
    if (getSizeAnswer == kResultOk) *out = size;
    return getSizeAnswer;
  }
  tresult onSize(ViewRect* newSize) override {
    onSizes.push_back(*newSize);
    if (followsOnSize) size = *newSize;
    if (duringOnSize) duringOnSize(*newSize);
    return kResultOk;
  }
  tresult onFocus(TBool) override { return kResultFalse; }
  tresult setFrame(IPlugFrame* f) override {
    calls.push_back(f != nullptr ? "setFrame frame" : "setFrame null");
    frame = f;
    return kResultOk;
  }
  tresult canResize() override { return resizable ? kResultTrue : kResultFalse; }
  tresult checkSizeConstraint(ViewRect* rect) override {
    if (constraintAnswer == kResultTrue) *rect = constrained;
    return constraintAnswer;
  }
  tresult setContentScaleFactor(ScaleFactor factor) override {
    scales.push_back(factor);
    return kResultOk;
  }

 protected:
  // Protected, so outside code cannot delete a view and has to go through release.
  ~TestView() override {
    if (destroyed != nullptr) *destroyed = true;
  }
};

// createView("editor") hands out `view` (one more reference), or null.
class TestController : public Vst::EditController {
 public:
  // Borrowed: the test must keep the view alive for as long as createView may be called.
  TestView* view = nullptr;
  int created = 0;
  IPlugView* createView(FIDString name) override {
    if (view == nullptr || std::strcmp(name, "editor") != 0) return nullptr;
    ++created;
    // This reference is the caller's. With one held by the test the count goes from 1 to 2, and
    // the caller has to give it back.
    view->addRef();
    return view;
  }
};

// Compares the edges, so equal width and height are not enough: {0, 0, 10, 10} and {5, 5, 15, 15}
// differ.
inline bool SameRect(const ViewRect& a, const ViewRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace editor_test
