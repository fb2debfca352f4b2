// Wake codes queued from several threads at once, as the audio
// initialisation thread and the dialogs post while the UI thread turns:
// every event posted is handled on the UI thread and nothing is lost.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/dialogs/dialog_window.h"
#include "app/framework/qv_dialog_frames.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "standalone/app/host_program.h"
#include "standalone/midi/tests/fake_midi_system.h"

namespace {

const QvModuleRecord kModule{"Vorn", {1, 0, 0, 0}, "Vorn", kQvDialogFrames, nullptr, nullptr};
const KtrStandaloneRecord kRecord{"Ironwake: Vorn", "Vorn", "Vorn.vst3",
                                  0x7D010032u,      "1.00", "ironwake-vorn"};

// Counts the events it is handed on the thread that drains.
class CountingApp : public PluginHostApp {
 public:
  explicit CountingApp(IMidiInputSystem& midi) : PluginHostApp(midi) {}
  bool HandleUIEvent(const QvUIEvent& event) override {
    // Counts just the code the posters send, then lets the base class handle the event as usual.
    if (event.code == kHostEventSampleRateChanged) handled.fetch_add(1);
    return PluginHostApp::HandleUIEvent(event);
  }
  std::atomic<int32_t> handled{0};
};

TEST(HostProgramThreads, EveryEventPostedFromOtherThreadsIsHandledOnTheUIThread) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char pattern[] = "/tmp/host-threads-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  // Set before the application is built and opened, to keep its settings inside the temporary
  // folder.
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  ZqUseTestFonts();
  FakeMidiSystem midi;
  CountingApp app(midi);
  UIRunLoop loop;
  StandaloneOptions options;
  HostProgram program(kRecord, &kModule, options, app, loop);
  QvAppInitParams params;
  params.windowMode = QvApp::kWindowlessMode;
  params.moduleHandle = &kModule;
  params.dialogModule = &kModule;
  params.resourceFolder = IW_STANDALONE_RES;
  HostPluginRequest request;
  // No such module exists, so Open ends with kModuleMissing; the event queue still takes and
  // delivers events after that, which is all this test needs.
  request.modulePath = folder + "/none.vst3";
  HostCallbacks callbacks;
  callbacks.wake = [&program](int32_t code) { program.HostWakeCallback(code); };
  ASSERT_EQ(app.Open(request, params, callbacks), PluginHostApp::kModuleMissing);

  constexpr int32_t kThreads = 4;
  constexpr int32_t kEach = 300;
  std::atomic<int32_t> posted{0};
  std::atomic<int32_t> finished{0};
  std::vector<std::thread> posters;
  for (int32_t t = 0; t < kThreads; ++t) {
    posters.emplace_back([&] {
      for (int32_t i = 0; i < kEach; ++i) {
        // Just the accepted posts are counted, so the final comparison holds even if a post is
        // refused. At most 4 * 300 = 1200 can be accepted.
        if (app.PostEvent(QvUIEvent(kHostEventSampleRateChanged, QvVariant()), nullptr)) posted.fetch_add(1);
        // True for i = 0, 50, 100, 150, 200 and 250: six extra wakes per thread, 24 in all.
        if (i % 50 == 0) program.HostWakeCallback(3);  // ignored codes in between
      }
      finished.fetch_add(1);
    });
  }
  // The turns are bounded so that a lost event ends in a failed expectation and not in an endless
  // loop.
  for (int32_t turns = 0; turns < 100000; ++turns) {
    loop.RunOnce(10);
    // The finished count is read first: until all threads are done, posted may still grow and a
    // match would be a passing moment.
    if (finished.load() == kThreads && app.handled.load() == posted.load()) break;
  }
  // The threads use this function's locals by reference, so they must be joined before anything is
  // shut down.
  for (std::thread& poster : posters) poster.join();
  loop.RunOnce(0);
  // Without this, a run in which no post was accepted would pass as 0 == 0.
  EXPECT_GT(posted.load(), 0);
  EXPECT_EQ(app.handled.load(), posted.load());
  EXPECT_EQ(app.GetQueue().GetCount(), 0);
  EXPECT_FALSE(program.Destroyed());
  app.Shutdown();
  QvDlgDestroyAll();
  std::filesystem::remove_all(folder);
}

}  // namespace
