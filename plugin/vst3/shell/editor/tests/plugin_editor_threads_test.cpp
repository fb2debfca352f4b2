// Host changes arrive on the host's message thread while the UI thread
// drains: every one becomes an event, none is lost or torn.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "gui/toolkit/port/headless_windows.h"
#include "plugin/vst3/shell/editor/editor_stand_in_app.h"
#include "plugin/vst3/shell/editor/tests/scripted_bridge.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

namespace editor_test {
namespace {

const QvModuleRecord kRecord{"Vorn", {1, 2, 3, 0}, "Ironwake: Vorn", nullptr, nullptr, nullptr};

class QuietEditor : public QvVarnholtPluginEditor {
 public:
  using QvVarnholtPluginEditor::QvVarnholtPluginEditor;
  bool EditHostParameter(int32_t, int32_t, double, int32_t) override { return true; }
};

// Four threads with 200 changes each make 800 events. Each thread passes its own core id, 0x1000 +
// t, so the bridge is not asked to map anything.
TEST(PluginEditorThreads, HostChangesFromOtherThreadsAllBecomeEvents) {
  ScriptedBridge::State state;
  ZqNativeWindow parent = ZqHeadlessCreateWindow(nullptr, ZqPoint(1200, 800), true);
  {
    // The inner scope ends the editor, and with it the child window, before the parent window goes
    // and while state still exists.
    QuietEditor editor(std::make_unique<ScriptedBridge>(&state));
    ASSERT_TRUE(editor.Open(5, &kRecord, parent));
    auto* app = static_cast<QvEditorStandInApp*>(editor.GetApp());
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
      // t is copied because the loop goes on changing it; the editor is shared and outlives the
      // joins.
      senders.emplace_back([&editor, t] {
        TorsaCore_Param_Value v{};
        v.type = 2;
        for (int i = 0; i < kEach; ++i) {
          v.value.i = i;
          editor.HostParameterChanged(t, 0.0f, 0x1000 + t, v);
        }
      });
    }
    size_t seen = 0;
    // Draining while the senders run makes posting and draining overlap. The loop ends only once
    // 800 lines are logged.
    while (seen < static_cast<size_t>(kThreads * kEach)) {
      app->ProcessUIEvents();
      seen = app->GetLog().size();
      std::this_thread::yield();
    }
    for (std::thread& s : senders) s.join();
    // A last drain after the joins would push the count past 800 if an event had been queued
    // twice.
    app->ProcessUIEvents();
    EXPECT_EQ(app->GetLog().size(), static_cast<size_t>(kThreads * kEach));
  }
  ZqHeadlessDestroyWindow(parent);
}

}  // namespace
}  // namespace editor_test
