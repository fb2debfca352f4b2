/*
 * Checks that a call blocked on a stalled reply can be ended from another thread. Each test makes
 * the server stall, starts a helper that aborts the requests or closes the session after 300 ms,
 * and blocks in the call meanwhile. The helper is joined before the error state is read.
 */
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/web/tests/web_service_rig.h"

namespace {

using RwWebThreads = WebServiceRig;
using Clock = std::chrono::steady_clock;

// Aborts every request from another thread once the call has had time to
// block on the stalling reply.
std::thread AbortSoon(RwWeb* web) {
  // The caller has to join the returned thread, because destroying a joinable std::thread ends the
  // process.
  return std::thread([web] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    web->AbortAllRequests();
  });
}

TEST_F(RwWebThreads, AbortingEndsAStalledCall) {
  WriteScript(R"({"release/list": {"stall": true}})");
  const Clock::time_point start = Clock::now();
  std::thread aborter = AbortSoon(web_);
  QvVariant releases;
  EXPECT_FALSE(web_->ListReleases(0, "", "eng", releases));
  aborter.join();
  EXPECT_EQ(web_->GetLastErrorCode(), -2004);
  EXPECT_STREQ(web_->GetLastErrorText().CStr(), "Error reading from request.");
  // A hang guard only: unaborted, the stall limit is 30 seconds.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));
}

TEST_F(RwWebThreads, AbortingStopsADownload) {
  WriteScript(R"({"getrelease": {"stall": true}})");
  const std::string path = folder_.Sub("aborted.bin");
  std::thread aborter = AbortSoon(web_);
  EXPECT_FALSE(web_->GetRelease(3, path.c_str(), nullptr));
  aborter.join();
  // An aborted download has its own code, -6, where an aborted list call gives -2004, and it
  // leaves no file behind.
  EXPECT_EQ(web_->GetLastErrorCode(), -6);
  EXPECT_STREQ(web_->GetLastErrorText().CStr(), "Download aborted by client.");
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST_F(RwWebThreads, TheLastCloseAbortsARunningCall) {
  WriteScript(R"({"release/list": {"stall": true}})");
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RwWeb::CloseSession();
  });
  QvVariant releases;
  EXPECT_FALSE(web_->ListReleases(0, "", "eng", releases));
  closer.join();
  EXPECT_EQ(web_->GetLastErrorCode(), -2004);
  // The fixture's session was the only one, so this one close brings the count to 0.
  EXPECT_EQ(RwWeb::GetSessionCount(), 0);
}

}  // namespace
