/*
 * Two threads keep adding and removing delegates on one update manager while the main thread runs
 * checks against the scripted server, and a delegate registered throughout must still be told of
 * the checks' completion.
 */
#include <atomic>
#include <string>
#include <thread>

#include "app/web/qv_update_manager.h"
#include "app/web/tests/recording_delegate.h"
#include "app/web/tests/web_service_rig.h"

namespace {

using UpdateManagerThreads = WebServiceRig;

TEST_F(UpdateManagerThreads, DelegatesComeAndGoWhileChecksRun) {
  WriteScript(R"({"release/list": {"reply": {"result": {"status": "OK", "data": {"releases": [
                 {"id": 1, "version": "1.05"}]}}}}})");
  QvUpdateManager manager;
  RecordingDelegate anchor;
  manager.Start();
  ASSERT_EQ(manager.AddDelegate(&anchor), 0);
  ASSERT_EQ(manager.AddComponent("Vorn", kQvProductHandleVorn, 0x01020000), 0);
  constexpr int kChecks = 5;
  constexpr int kRounds = 200;
  std::atomic<bool> done{false};
  // Each thread has its own four delegates, so the threads share only the manager and the flag. A
  // round removes all it added, so none is still registered when the array goes away.
  auto churn = [&manager, &done] {
    RecordingDelegate passing[4];
    for (int round = 0; round < kRounds && !done.load(); ++round) {
      for (RecordingDelegate& delegate : passing) manager.AddDelegate(&delegate);
      for (RecordingDelegate& delegate : passing) manager.RemoveDelegate(&delegate);
    }
  };
  std::thread first(churn);
  std::thread second(churn);
  for (int i = 0; i < kChecks; ++i) {
    EXPECT_EQ(manager.CheckForUpdates(), 0);
    manager.IsUpdateAvailable(kQvProductHandleVorn);
  }
  // The flag is set after this wait, so the churn can overlap the checks to the end unless its 200
  // rounds run out first.
  EXPECT_TRUE(anchor.WaitFor(kQvUpdateSyncCompleted, kChecks));
  done.store(true);
  first.join();
  second.join();
  EXPECT_TRUE(manager.IsUpdateAvailable(kQvProductHandleVorn));
  manager.Shutdown();
}

}  // namespace
