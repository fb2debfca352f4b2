#include "platform/vst3/sdk/editor_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vst3/interface_ptr.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

class HookController : public EditController {
 public:
  void editorAttached(IPlugView* view) override { hooks.push_back({'a', view}); }
  void editorRemoved(IPlugView* view) override { hooks.push_back({'r', view}); }
  void editorDestroyed(IPlugView* view) override { hooks.push_back({'d', view}); }
  struct Hook {
    char what;
    IPlugView* view;
  };
  std::vector<Hook> hooks;
};

TEST(EditorView, TellsItsControllerAndHoldsItUntilDestroyed) {
  auto controller = InterfacePtr<HookController>::adopt(new HookController);
  const ViewRect size{0, 0, 300, 200};
  auto* view = new EditorView(controller.get(), &size);
  ViewRect got{};
  ASSERT_EQ(view->getSize(&got), kResultOk);
  EXPECT_EQ(got.getWidth(), 300);
  EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
  int parent = 0;
  EXPECT_EQ(view->attached(&parent, kPlatformTypeX11EmbedWindowID), kResultOk);
  EXPECT_EQ(view->getSystemWindow(), &parent);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(view->getSystemWindow(), nullptr);
  ViewRect next{10, 10, 110, 60};
  EXPECT_EQ(view->onSize(&next), kResultOk);
  EXPECT_EQ(view->getRect().getHeight(), 50);
  EXPECT_EQ(view->canResize(), kResultFalse);
  IPlugView* asView = view;
  view->release();
  ASSERT_EQ(controller->hooks.size(), 3u);
  EXPECT_EQ(controller->hooks[0].what, 'a');
  EXPECT_EQ(controller->hooks[1].what, 'r');
  EXPECT_EQ(controller->hooks[2].what, 'd');
  for (const auto& hook : controller->hooks) EXPECT_EQ(hook.view, asView);
}

TEST(EditorView, AnswersOnlyForIPlugView) {
  auto* view = new EditorView(nullptr, nullptr);
  void* obj = nullptr;
  EXPECT_EQ(view->queryInterface(IPlugView::iid.data(), &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IPlugView*>(view));
  static_cast<IPlugView*>(obj)->release();
  EXPECT_EQ(view->queryInterface(IPlugFrame::iid.data(), &obj), kNoInterface);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultFalse);
  view->release();
}

}  // namespace
