/*
 * Checks HostOpenEditor's result codes, what it asks of the factory and who still holds the view
 * afterwards, then how the content scale is read from resource text. A recording factory and
 * window stand in for X, except in one test that runs the program's own factory against a display
 * that cannot be reached. Ownership is read from the view's reference count: 1 is the test's own,
 * 2 means a WindowController holds it too.
 */
#include "standalone/editor/host_open_editor.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "standalone/editor/content_scale.h"
#include "standalone/editor/platform_window_factory.h"
#include "standalone/editor/tests/test_view.h"

namespace {

using namespace Steinberg;
using namespace editor_test;

// Unlike the real window, Show calls nothing on the controller, so these tests see only that it
// was shown.
class RecordingWindow : public IPlatformWindow {
 public:
  int shows = 0;
  void Show() override { ++shows; }
  void Close() override {}
  void Resize(int32_t, int32_t) override {}
  void GetContentSize(int32_t& w, int32_t& h) const override { w = h = 0; }
  PlatformWindowDescriptor GetNativePlatformWindow() const override {
    return {kPlatformTypeX11EmbedWindowID};
  }
  tresult QueryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
};

struct Asked {
  std::string name;
  int32_t width, height;
  bool resizable;
  // Kept as a pointer so a test can check that the very same descriptor was passed through.
  const PlatformWindowDescriptor* parent;
};

class RecordingFactory : public IPlatformWindowFactory {
 public:
  bool makes = true;
  std::vector<Asked> asked;
  // Holds the last window after HostOpenEditor has dropped its own pointer, so its show count can
  // still be read.
  std::shared_ptr<RecordingWindow> made;
  std::shared_ptr<IPlatformWindow> CreatePlatformWindow(const std::string& name, int32_t width,
                                                        int32_t height, bool resizable,
                                                        const std::shared_ptr<IWindowController>&,
                                                        const PlatformWindowDescriptor* parent) override {
    asked.push_back({name, width, height, resizable, parent});
    // The request is recorded before the refusal, so a failed open still leaves its entry in
    // asked.
    if (!makes) return nullptr;
    made = std::make_shared<RecordingWindow>();
    return made;
  }
};

class HostOpenEditorTest : public ::testing::Test {
 protected:
  TestController* controller = new TestController;
  Held<TestView> view;
  RecordingFactory factory;
  std::shared_ptr<WindowController> holder;
  void SetUp() override { controller->view = view.get(); }
  void TearDown() override {
    // The WindowController goes first, giving up its view while the controller and the fixture's
    // view still exist.
    holder.reset();
    controller->release();
  }
};

TEST_F(HostOpenEditorTest, WithoutAControllerItIsMinusFour) {
  EXPECT_EQ(HostOpenEditor(holder, nullptr, nullptr, &factory), -4);
  EXPECT_TRUE(factory.asked.empty());
  EXPECT_EQ(holder, nullptr);
}

TEST_F(HostOpenEditorTest, WithoutAViewItIsMinusSix) {
  controller->view = nullptr;
  EXPECT_EQ(HostOpenEditor(holder, controller, nullptr, &factory), -6);
  EXPECT_TRUE(factory.asked.empty());
}

TEST_F(HostOpenEditorTest, AViewThatCannotTellItsSizeIsReleasedAndItIsMinusSix) {
  view->getSizeAnswer = kResultFalse;
  EXPECT_EQ(HostOpenEditor(holder, controller, nullptr, &factory), -6);
  EXPECT_TRUE(factory.asked.empty());
  // Back to the test's own reference: the early return released the one from createView.
  EXPECT_EQ(view->refCount(), 1u);
}

TEST_F(HostOpenEditorTest, AsksForAWindowOfTheViewsSizeAndShowsIt) {
  view->resizable = true;
  // The handle is a made-up id; the recording factory stores the descriptor and never uses the
  // handle.
  const PlatformWindowDescriptor parent{kPlatformTypeX11EmbedWindowID, reinterpret_cast<void*>(uintptr_t{5}),
                                        22};
  ASSERT_EQ(HostOpenEditor(holder, controller, &parent, &factory), 0);
  ASSERT_EQ(factory.asked.size(), 1u);
  EXPECT_EQ(factory.asked[0].name, "Editor");
  EXPECT_EQ(factory.asked[0].width, 1000);
  // The view's height alone, not 622: the strip is added later, by PlatformWindow.
  EXPECT_EQ(factory.asked[0].height, 600);
  EXPECT_TRUE(factory.asked[0].resizable);
  EXPECT_EQ(factory.asked[0].parent, &parent);
  EXPECT_EQ(factory.made->shows, 1);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->View(), view.get());
  EXPECT_EQ(view->refCount(), 2u);  // the test's and the controller's
}

TEST_F(HostOpenEditorTest, NoWindowIsMinusSixAndTheNewControllerReplacesTheOld) {
  ASSERT_EQ(HostOpenEditor(holder, controller, nullptr, &factory), 0);
  // A weak pointer, so that the test does not itself keep the first WindowController alive.
  std::weak_ptr<WindowController> first = holder;
  factory.makes = false;
  EXPECT_EQ(HostOpenEditor(holder, controller, nullptr, &factory), -6);
  EXPECT_TRUE(first.expired());
  ASSERT_NE(holder, nullptr);
  // The test's reference and the second controller's; the first controller's went with it.
  EXPECT_EQ(view->refCount(), 2u);
}

// The factory keeps a connection once it has opened one, so this relies on no earlier call in the
// process having reached a display.
TEST(HostOpenEditorNoDisplay, IsMinusSixAndTheWarningNamesTheFailureAndTheDisplay) {
  // A display no server serves: the program's own factory cannot connect.
  setenv("DISPLAY", ":9876", 1);
  std::vector<std::string> warnings;
  PlatformWindowFactory::Get().SetWarningHandler([&](const std::string& line) { warnings.push_back(line); });
  TestController* controller = new TestController;
  Held<TestView> view;
  controller->view = view.get();
  std::shared_ptr<WindowController> holder;
  EXPECT_EQ(HostOpenEditor(holder, controller, nullptr), -6);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("XOpenDisplay"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(":9876"), std::string::npos) << warnings[0];
  // Even without a window the holder has a WindowController that refers to the view; only after
  // this reset does the count fall to 1.
  holder.reset();
  EXPECT_EQ(view->refCount(), 1u);
  controller->release();
  // The handler captures a local vector by reference and the factory outlives this test, so it
  // must not stay installed.
  PlatformWindowFactory::Get().SetWarningHandler(nullptr);
}

struct ScaleCase {
  // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  const char* resources;
  float scale;
};

class ContentScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ContentScale, ComesFromXftDpi) {
  EXPECT_FLOAT_EQ(ContentScaleFromResources(GetParam().resources), GetParam().scale);
}

// The scale is Xft.dpi divided by 96: 144 gives 1.5 and 120.5 about 1.255. A missing, unreadable
// or zero value gives 1.0, and the key has to match whole, so Xft.dpiX does not count.
INSTANTIATE_TEST_SUITE_P(Cases, ContentScale,
                         ::testing::Values(ScaleCase{"Empty", "", 1.0f},
                                           ScaleCase{"NoDpi", "Xft.antialias:\t1\n*background:\tgrey\n",
                                                     1.0f},
                                           ScaleCase{"Dpi144", "Xft.antialias:\t1\nXft.dpi:\t144\n", 1.5f},
                                           ScaleCase{"Dpi96Spaces", "  Xft.dpi :  96  \n", 1.0f},
                                           ScaleCase{"Fraction", "Xft.dpi:\t120.5\n", 120.5f / 96.0f},
                                           ScaleCase{"NotANumber", "Xft.dpi:\tlarge\n", 1.0f},
                                           ScaleCase{"Zero", "Xft.dpi:\t0\n", 1.0f},
                                           ScaleCase{"OtherDpiKey", "Xft.dpiX:\t144\n", 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
