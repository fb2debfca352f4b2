/*
 * Drives WindowController without a window system, between a view with preset answers and a window
 * that only records. The fixture builds a fresh controller for each test, and Show attaches the
 * view where a test needs a window. A test then calls the controller as the window would, with
 * OnClose or OnResize, or as the view would, with resizeView or queryInterface, and checks the
 * recorded calls, sizes and reference counts. A parameterized suite covers resize requests that
 * are turned down.
 */
#include "standalone/editor/window_controller.h"

#include <gtest/gtest.h>

#include "standalone/editor/tests/test_view.h"

namespace {

using namespace Steinberg;
using namespace editor_test;

// Records the resizes and, as a window system that reports a new size
// while still resizing would, tells the controller at once.
class FakeWindow : public IPlatformWindow {
 public:
  // Null until Show sets it; while it is null a Resize is recorded but not reported.
  IWindowController* controller = nullptr;
  std::vector<std::pair<int32_t, int32_t>> resizes;
  int32_t width = 1000, height = 600;
  void Show() override {}
  void Close() override {}
  // The size is stored before the report, and OnResize runs while resizeView is still waiting for
  // this call to return. That is the span in which nested requests are refused.
  void Resize(int32_t w, int32_t h) override {
    resizes.emplace_back(w, h);
    width = w;
    height = h;
    if (controller != nullptr) controller->OnResize(*this, w, h);
  }
  void GetContentSize(int32_t& w, int32_t& h) const override {
    w = width;
    h = height;
  }
  PlatformWindowDescriptor GetNativePlatformWindow() const override {
    return {kPlatformTypeX11EmbedWindowID, reinterpret_cast<void*>(uintptr_t{0x4400007}), 0};
  }
  tresult QueryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
};

class WindowControllerTest : public ::testing::Test {
 protected:
  SteppedRunLoopClock clock;
  UIRunLoop loop{&clock};
  Held<TestView> view;
  std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
  // Declared last and so destroyed first, while the view, window and loop it uses still exist.
  std::unique_ptr<WindowController> controller;

  void SetUp() override { controller = std::make_unique<WindowController>(view.get(), &loop); }
  void Show() {
    window->controller = controller.get();
    controller->OnShow(window);
  }
  tresult Resize(int32 w, int32 h) {
    ViewRect rect{0, 0, w, h};
    return controller->resizeView(view.get(), &rect);
  }
};

TEST_F(WindowControllerTest, ShowingAttachesTheViewToTheWindowsHandleWithThisFrame) {
  Show();
  EXPECT_EQ(view->calls, (std::vector<std::string>{"isPlatformTypeSupported X11EmbedWindowID",
                                                   "setFrame frame", "attached X11EmbedWindowID"}));
  EXPECT_EQ(view->parent, reinterpret_cast<void*>(uintptr_t{0x4400007}));
  // The cast matters: IPlugFrame is the second base, so its address need not be the controller's
  // own.
  EXPECT_EQ(view->frame, static_cast<IPlugFrame*>(controller.get()));
  EXPECT_EQ(controller->Window(), window.get());
}

TEST_F(WindowControllerTest, ClosingDetachesAndReleasesAViewThatAcceptsItsRemoval) {
  bool destroyed = false;
  view->destroyed = &destroyed;
  Show();
  view->calls.clear();
  // One reference is the test's, the other was taken by the controller's constructor.
  EXPECT_EQ(view->refCount(), 2u);
  controller->OnClose(*window);
  EXPECT_EQ(view->calls, (std::vector<std::string>{"setFrame null", "removed"}));
  EXPECT_EQ(view->refCount(), 1u);
  EXPECT_EQ(controller->View(), nullptr);
  EXPECT_EQ(controller->Window(), nullptr);
  controller.reset();
  EXPECT_FALSE(destroyed);  // the test's own reference
}

TEST_F(WindowControllerTest, AViewThatRefusesRemovalStaysHeldAndIsReleasedOnceAtTheEnd) {
  view->removedAnswer = kResultFalse;
  Show();
  controller->OnClose(*window);
  // The refusal leaves the controller holding view and window but marks the view as detached. The
  // destructor below therefore only releases it, and 2 references become 1.
  EXPECT_EQ(view->refCount(), 2u);
  EXPECT_EQ(controller->View(), view.get());
  EXPECT_EQ(controller->Window(), window.get());
  controller->OnClose(*window);  // a second close: nothing detached twice
  view->calls.clear();
  controller.reset();
  EXPECT_TRUE(view->calls.empty());
  EXPECT_EQ(view->refCount(), 1u);
}

TEST_F(WindowControllerTest, EndingWhileAttachedDetachesTheViewFirst) {
  Show();
  view->calls.clear();
  controller.reset();
  EXPECT_EQ(view->calls, (std::vector<std::string>{"setFrame null", "removed"}));
  EXPECT_EQ(view->refCount(), 1u);
}

TEST_F(WindowControllerTest, TheFrameAnswersItselfTheRunLoopAndNothingElse) {
  Show();
  void* obj = nullptr;
  EXPECT_EQ(controller->queryInterface(IPlugFrame::iid.data(), &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IPlugFrame*>(controller.get()));
  EXPECT_EQ(controller->queryInterface(FUnknown::iid.data(), &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IPlugFrame*>(controller.get()));
  // An interface the controller does not know is passed on to the window, which refuses it. obj
  // still holds the frame from the query before and must come back null.
  EXPECT_EQ(controller->queryInterface(IPlugView::iid.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);

  Linux::IRunLoop* runLoop = nullptr;
  ASSERT_EQ(controller->queryInterface(Linux::IRunLoop::iid.data(), reinterpret_cast<void**>(&runLoop)),
            kResultOk);
  Held<CountingTimer> timer;
  ASSERT_EQ(runLoop->registerTimer(timer.get(), 10), kResultOk);
  // Gives back the reference from queryInterface. The timer stays registered and falls due once
  // the clock has moved by its interval of 10.
  runLoop->release();
  clock.Step(10);
  loop.RunOnce(0);
  EXPECT_EQ(timer->calls, 1);
  // Left registered by the view: gone once the view is removed.
  controller->OnClose(*window);
  EXPECT_EQ(loop.TimerCount(), 0);
  EXPECT_EQ(timer->refCount(), 1u);
}

TEST_F(WindowControllerTest, WhatAViewStillHoldingTheRunLoopLeftRegisteredEndsWithTheController) {
  view->removedAnswer = kResultFalse;
  Show();
  Linux::IRunLoop* runLoop = nullptr;
  ASSERT_EQ(controller->queryInterface(Linux::IRunLoop::iid.data(), reinterpret_cast<void**>(&runLoop)),
            kResultOk);
  Held<CountingTimer> timer;
  ASSERT_EQ(runLoop->registerTimer(timer.get(), 10), kResultOk);
  // The view refuses its removal, yet the destructor ends the registrations all the same. runLoop
  // stays valid through the test's own reference until the release below.
  controller.reset();
  EXPECT_EQ(loop.TimerCount(), 0);
  EXPECT_EQ(timer->refCount(), 1u);
  runLoop->release();
}

TEST_F(WindowControllerTest, AResizeRequestResizesTheWindowAndAViewThatDidNotFollowHearsTheRequest) {
  Show();
  // The window reports 800x500 from inside Resize, the view follows, and resizeView then finds the
  // sizes equal.
  EXPECT_EQ(Resize(800, 500), kResultOk);
  EXPECT_EQ(window->resizes, (std::vector<std::pair<int32_t, int32_t>>{{800, 500}}));

  view->followsOnSize = false;
  view->onSizes.clear();
  window->controller = nullptr;  // a window that tells nobody
  // Nobody has told the view, which still answers 800x500, so resizeView itself sends it 640x480,
  // once.
  EXPECT_EQ(Resize(640, 480), kResultOk);
  ASSERT_EQ(view->onSizes.size(), 1u);
  EXPECT_TRUE(SameRect(view->onSizes[0], ViewRect{0, 0, 640, 480}));
}

TEST_F(WindowControllerTest, AResizeAskedFromInsideOnSizeDuringAResizeIsRefused) {
  Show();
  std::vector<tresult> nested;
  view->duringOnSize = [&](ViewRect r) {
    ViewRect again{0, 0, r.getWidth() + 10, r.getHeight()};
    // Asks for 910x500 while the request for 900x500 is under way. Without the refusal each onSize
    // would start another resize, 10 wider each time.
    nested.push_back(controller->resizeView(view.get(), &again));
  };
  EXPECT_EQ(Resize(900, 500), kResultOk);
  EXPECT_EQ(nested, (std::vector<tresult>{kResultFalse}));
  EXPECT_EQ(window->resizes.size(), 1u);
}

// Each row spoils one thing in a request that would otherwise succeed, so the expected answer is
// down to that alone.
struct ResizeCase {
  const char* name;
  bool shown;
  bool otherView;
  bool nullSize;
  int32 width, height;
  tresult getSizeAnswer;
  tresult expected;
};

class WindowControllerResize : public WindowControllerTest,
                               public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(WindowControllerResize, IsRefusedAndTheWindowKeepsItsSize) {
  const ResizeCase& c = GetParam();
  if (c.shown) Show();
  view->getSizeAnswer = c.getSizeAnswer;
  Held<TestView> other;
  ViewRect rect{0, 0, c.width, c.height};
  EXPECT_EQ(controller->resizeView(c.otherView ? other.get() : view.get(), c.nullSize ? nullptr : &rect),
            c.expected);
  EXPECT_TRUE(window->resizes.empty());
}

// TooWide is one above the limit of 16384. The names become part of the test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowControllerResize,
    ::testing::Values(ResizeCase{"OtherView", true, true, false, 800, 500, kResultOk, kInvalidArgument},
                      ResizeCase{"NullSize", true, false, true, 800, 500, kResultOk, kInvalidArgument},
                      ResizeCase{"ZeroWidth", true, false, false, 0, 500, kResultOk, kInvalidArgument},
                      ResizeCase{"NegativeHeight", true, false, false, 800, -2, kResultOk, kInvalidArgument},
                      ResizeCase{"TooWide", true, false, false, 16385, 500, kResultOk, kInvalidArgument},
                      ResizeCase{"NoWindow", false, false, false, 800, 500, kResultOk, kInternalError},
                      ResizeCase{"NoSize", true, false, false, 800, 500, kResultFalse, kInternalError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowControllerTest, TheLargestSideIsTaken) {
  Show();
  // kMaxSide itself passes, as only a side above it is refused.
  EXPECT_EQ(Resize(16384, 16384), kResultOk);
}

TEST_F(WindowControllerTest, AWindowResizeReachesTheViewOnlyWhenItsSizeDiffers) {
  Show();
  // The view already answers 1000x600, so nothing is sent.
  controller->OnResize(*window, 1000, 600);
  EXPECT_TRUE(view->onSizes.empty());
  controller->OnResize(*window, 1200, 700);
  ASSERT_EQ(view->onSizes.size(), 1u);
  EXPECT_TRUE(SameRect(view->onSizes[0], ViewRect{0, 0, 1200, 700}));
}

TEST_F(WindowControllerTest, ASizeConstraintTheViewAcceptsReplacesTheProposedSize) {
  int32_t w = 1234, h = 777;
  // Needs the view only, so it works before any Show. On kResultFalse the proposal stays as it
  // was.
  controller->ConstrainSize(*window, w, h);
  EXPECT_EQ(w, 1234);
  EXPECT_EQ(h, 777);
  view->constraintAnswer = kResultTrue;
  view->constrained = ViewRect{0, 0, 1200, 720};
  controller->ConstrainSize(*window, w, h);
  EXPECT_EQ(w, 1200);
  EXPECT_EQ(h, 720);
}

TEST_F(WindowControllerTest, TheContentScaleReachesOnlyAViewThatOffersIt) {
  controller->OnContentScaleFactorChanged(*window, 1.5f);
  EXPECT_EQ(view->scales, (std::vector<float>{1.5f}));
  view->offersScale = false;
  // The view is queried anew on each change, so denying the interface now stops a scale that got
  // through before.
  controller->OnContentScaleFactorChanged(*window, 2.0f);
  EXPECT_EQ(view->scales, (std::vector<float>{1.5f}));
}

}  // namespace
