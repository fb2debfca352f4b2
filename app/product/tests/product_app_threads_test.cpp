// The folder watcher and the update manager's worker post into the app
// from their threads while the editor shuts it down: every post either
// lands before the queue closes or is refused, and the watcher calls
// nothing once Shutdown returned.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/product/qv_product_events.h"
#include "app/product/tests/product_app_fixture.h"

namespace {

// Counts the watcher's calls that come after Shutdown returned.
class WatchedApp : public LoggingApp {
 public:
  bool OnChange(QvFileSystemWatch::Watch* watch, uint32_t id) override {
    calls.fetch_add(1);
    if (shutDown.load()) late.fetch_add(1);
    return QvVarnholtApp::OnChange(watch, id);
  }
  std::atomic<int> calls{0};
  std::atomic<int> late{0};
  std::atomic<bool> shutDown{false};
};

class ProductAppThreads : public ProductAppTest {};

TEST_F(ProductAppThreads, NothingArrivesAfterShutdown) {
  WatchedApp app;
  ASSERT_TRUE(app.Init(Params("Vorn")));
  Deliver(app);
  const std::string presets = app.GetUserPresetFolder().CStr();
  ASSERT_TRUE(std::filesystem::is_directory(presets));

  std::atomic<bool> stop{false};
  std::atomic<int> refused{0};
  // The user saving presets: real changes for the watcher's thread.
  std::thread files([&] {
    for (int i = 0; !stop.load(); ++i) {
      const std::string path = presets + "/p" + std::to_string(i % 4) + ".vorn";
      std::ofstream(path) << i;
      std::filesystem::remove(path);
    }
  });
  // The update worker's news.
  std::thread worker([&] {
    QvVariant info;
    info.MakeDictionary();
    while (!stop.load()) {
      app.OnUpdateNotification(kQvUpdateSyncStarted, info);
      if (!app.PostUIEvent(QvUIEvent(kQvEventUpdateCheckStarted, info))) refused.fetch_add(1);
    }
  });
  // Some of both arrive while the app runs.
  for (int i = 0; i < 200 && app.calls.load() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Deliver(app);
  }
  EXPECT_GT(app.calls.load(), 0);

  app.Shutdown();
  app.shutDown.store(true);
  const size_t drained = app.events.size();
  // Posts after the close are refused, never queued.
  for (int i = 0; i < 100 && refused.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GT(refused.load(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop.store(true);
  files.join();
  worker.join();
  EXPECT_EQ(app.late.load(), 0);
  EXPECT_FALSE(app.PostUIEvent(QvUIEvent(kQvEventPresetFolderChanged, QvVariant())));
  EXPECT_EQ(app.events.size(), drained);
}

}  // namespace
