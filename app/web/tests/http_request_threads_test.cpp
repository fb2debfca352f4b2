#include <chrono>
#include <string>
#include <thread>

#include "app/web/tests/http_test_rig.h"

namespace {

using HttpRequestThreads = HttpTestRig;
using Clock = std::chrono::steady_clock;

// Closes the request's handle from another thread once its transfer has
// had time to block on the stalling reply.
std::thread CloseSoon(QvHttpRequest& request) {
  return std::thread([&request] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    request.CloseRequestHandle();
  });
}

TEST_F(HttpRequestThreads, ClosingTheHandleEndsABlockedRead) {
  QvHttpRequest request(server_.Url("/stall").c_str(), false);
  const Clock::time_point start = Clock::now();
  std::thread closer = CloseSoon(request);
  QvBuffer reply;
  EXPECT_FALSE(request.Send(0, nullptr, 0, &reply));
  closer.join();
  EXPECT_STREQ(request.GetLastError().CStr(), "Error reading from request.");
  EXPECT_EQ(reply.GetLength(), 1u);  // the one byte that came before the stall
  // A hang guard only: without the close the read would wait for the
  // 30-second stall limit.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));
}

TEST_F(HttpRequestThreads, ClosingTheHandleStopsADownloadAndDeletesTheFile) {
  const std::string path = folder_.Sub("closed.bin");
  QvHttpRequest request(server_.Url("/stall").c_str(), false);
  std::thread closer = CloseSoon(request);
  EXPECT_EQ(request.DownloadToFile(path.c_str()), -6);
  closer.join();
  EXPECT_STREQ(request.GetLastError().CStr(), "Download aborted by client.");
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST_F(HttpRequestThreads, AHandleClosedBeforeItsTransferStartsEndsItAtOnce) {
  QvHttpRequest request(server_.Url("/ok").c_str(), false);
  std::thread closer([&request] { request.CloseRequestHandle(); });
  closer.join();
  EXPECT_EQ(request.DownloadToFile(folder_.Sub("early.bin").c_str()), -6);
  EXPECT_EQ(CheckLog({"--count", "0"}), 0) << CheckOutput();
}

TEST_F(HttpRequestThreads, RequestsOnSeveralThreadsShareTheSession) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 5;
  std::string results[kThreads];
  std::thread workers[kThreads];
  for (int t = 0; t < kThreads; ++t) {
    workers[t] = std::thread([this, t, &results] {
      for (int round = 0; round < kRounds; ++round) results[t] += SendText(server_.Url("/ok"));
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::string& result : results) EXPECT_EQ(result, "hellohellohellohellohello");
}

}  // namespace
