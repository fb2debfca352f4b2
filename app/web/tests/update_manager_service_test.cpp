/*
 * Runs the update manager against the scripted test server, from a check through the stored
 * releases to a download and an attempted launch. A test writes the server's script, starts a
 * check or a download, and waits for the delegate's note of its end, because the fetching happens
 * on the manager's worker thread. Only then are the manager's records and the server's log
 * compared with what was expected. Stalled replies hold the worker in a fetch for the tests of
 * queueing, stopping and shutting down.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/web/qv_update_manager.h"
#include "app/web/tests/recording_delegate.h"
#include "app/web/tests/web_service_rig.h"
#include "foundation/qv_thread.h"

namespace {

// Not the handle of a known product: a check asks the service for "all" with it, where Vorn's
// handle asks for 61.
constexpr uint32_t kUnknownHandle = 0x12345678;

// The manager started with the recording delegate and Vorn registered at
// 1.02, over the client's session on the TLS test server.
class UpdateManagerServiceTest : public WebServiceRig {
 protected:
  void SetUp() override {
    WebServiceRig::SetUp();
    // The order is required: a stopped manager refuses delegates and components with 2, and
    // without a delegate AddComponent gives -2000.
    manager_.Start();
    ASSERT_EQ(manager_.AddDelegate(&delegate_), 0);
    ASSERT_EQ(manager_.AddComponent("Vorn", kQvProductHandleVorn, 0x01020000), 0);
  }
  void TearDown() override {
    // Shutdown comes first because it joins the worker, which may still be using the rig's server
    // and calling delegate_.
    manager_.Shutdown();
    // The limits belong to the class and not to one request, so a test's shortened stall time
    // would otherwise carry over into later tests.
    QvHttpRequest::SetLimits(QvHttpLimits());
    WebServiceRig::TearDown();
  }

  // The script member of a release list made by python's json.dumps from
  // these records, and a script entry of only that.
  static std::string ReplyMember(const std::string& releases) {
    // The closing "]}}}" ends the list, data, result and reply. There are no outer braces, so a
    // test can put "expect" or "user_agent" beside this member.
    return R"("reply": {"result": {"status": "OK", "data": {"releases": [)" + releases + "]}}}";
  }
  static std::string ListReply(const std::string& releases) { return "{" + ReplyMember(releases) + "}"; }
  // Checks and waits for the check's end; -> its result.
  int32_t CheckAndWait() {
    // Counted before the check starts, since the worker may finish before WaitFor is reached.
    // Waiting for one more than before lets a test call this repeatedly.
    const size_t before = CompletedCount();
    EXPECT_EQ(manager_.CheckForUpdates(), 0);
    EXPECT_TRUE(delegate_.WaitFor(kQvUpdateSyncCompleted, before + 1));
    return delegate_.Notes().back().result;
  }
  size_t CompletedCount() {
    size_t count = 0;
    for (const auto& note : delegate_.Notes()) count += note.name == kQvUpdateSyncCompleted ? 1 : 0;
    return count;
  }
  // Waits until the server has logged count requests (a hang guard of 10 s).
  bool WaitForRequests(size_t count) {
    for (int i = 0; i < 1000; ++i) {
      if (server_.LogLines().size() >= count) return true;
      ::usleep(10000);
    }
    return false;
  }

  // Members are destroyed in reverse order, delegate_ before manager_, so the worker must already
  // have ended in TearDown.
  QvUpdateManager manager_;
  RecordingDelegate delegate_;
};

TEST_F(UpdateManagerServiceTest, ACheckStoresTheReleasesAndFindsTheNewerOne) {
  // Of the four elements two are kept: the id -1 and the bare text "junk" are not usable records.
  // "1.03.1" packs to 0x01030100, which is above the installed 0x01020000 and so counts as an
  // update.
  WriteScript(R"({"release/list": )" +
              ListReply(R"({"id": 11, "version": "1.02", "release_date_unix": 1700000000},
                           {"id": 12, "version": "1.03.1", "release_date_unix": 1710000000},
                           {"id": -1, "version": "9.99"}, "junk")") +
              "}");
  EXPECT_EQ(CheckAndWait(), 0);
  EXPECT_TRUE(manager_.IsComponentInSync(kQvProductHandleVorn));
  const QvVariant record = manager_.GetComponent(kQvProductHandleVorn);
  ASSERT_EQ(record.MemberConst("releases").GetCount(), 2u);
  EXPECT_EQ(record.MemberConst("releases").ElementAtConst(1).MemberConst("qvversion").ToUInt32(), 0x01030100u);
  uint32_t id = 0;
  uint32_t version = 0;
  uint32_t time = 0;
  EXPECT_TRUE(manager_.GetUpdateInfo(kQvProductHandleVorn, &id, &version, &time));
  EXPECT_EQ(id, 12u);
  EXPECT_EQ(version, 0x01030100u);
  EXPECT_EQ(time, 1710000000u);
  EXPECT_FALSE(manager_.IsSyncBusy());
}

TEST_F(UpdateManagerServiceTest, EachProductAsksForItsOwnReleases) {
  ASSERT_EQ(manager_.AddComponent("Other", kUnknownHandle, 0x01000000), 0);
  QueryPairs vorn = {{"apikey", kTestApiKey}, {"appname", kTestAppName}, {"appver", kTestAppVersion},
                     {"count", "3"},          {"format", "json"},      {"lang", "eng"},
                     {"osname", "Linux"},     {"osver", SystemVersion()}, {"products_id", "61"}};
  // products_id is the last pair, so changing back() is enough to get the other product's query.
  QueryPairs all = vorn;
  all.back().second = "all";
  WriteScript(R"({"release/list?products_id=61": {"expect": )" + PairsJson(vorn) + R"(, "user_agent": )" +
              Quoted(ExpectedUserAgent()) + ", " + ReplyMember(R"({"id": 1, "version": "1.05"})") +
              R"(}, "release/list?products_id=all": {"expect": )" + PairsJson(all) + ", " +
              ReplyMember(R"({"id": 2, "version": "2.00"})") + "}}");
  // One check fetches for both components and ends with a single completed note.
  EXPECT_EQ(CheckAndWait(), 0);
  EXPECT_EQ(CheckedCalls(), 2);
  auto firstId = [this](uint32_t handle) {
    return manager_.GetComponent(handle).MemberConst("releases").ElementAtConst(0).MemberConst("id").ToUInt32();
  };
  EXPECT_EQ(firstId(kQvProductHandleVorn), 1u);
  EXPECT_EQ(firstId(kUnknownHandle), 2u);
}

TEST_F(UpdateManagerServiceTest, AFailedFetchLeavesTheComponentOutOfSyncUntilAGoodOne) {
  WriteScript(R"({"release/list": {"raw": "<html>maintenance</html>"}})");
  // The page is not JSON, so the parser's code -2003 becomes the result of the whole check.
  EXPECT_EQ(CheckAndWait(), -2003);
  EXPECT_FALSE(manager_.IsComponentInSync(kQvProductHandleVorn));
  EXPECT_EQ(manager_.GetComponent(kQvProductHandleVorn).MemberConst("releases").GetCount(), 0u);
  WriteScript(R"({"release/list": )" + ListReply(R"({"id": 3, "version": "1.02"})") + "}");
  EXPECT_EQ(CheckAndWait(), 0);
  EXPECT_TRUE(manager_.IsComponentInSync(kQvProductHandleVorn));
  EXPECT_EQ(manager_.GetComponent(kQvProductHandleVorn).MemberConst("releases").GetCount(), 1u);
  // The installed version is the newest: no update.
  EXPECT_FALSE(manager_.IsUpdateAvailable(kQvProductHandleVorn));
}

// A delegate must therefore cope with calls from two threads: the start is told inside
// CheckForUpdates, the end from the worker.
TEST_F(UpdateManagerServiceTest, StartedComesOnTheCallersThreadCompletedOnTheWorkers) {
  WriteScript(R"({"release/list": )" + ListReply(R"({"id": 3, "version": "1.02"})") + "}");
  CheckAndWait();
  const auto notes = delegate_.Notes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].name, kQvUpdateSyncStarted);
  EXPECT_EQ(notes[0].thread, QvGetCurrentThreadId());
  EXPECT_EQ(notes[1].name, kQvUpdateSyncCompleted);
  EXPECT_NE(notes[1].thread, QvGetCurrentThreadId());
}

TEST_F(UpdateManagerServiceTest, ASecondCheckIsQueuedBehindTheFirst) {
  QvHttpLimits limits;
  // Both fetches run into the stall limit one after the other, so it is lowered to one second to
  // keep the test short.
  limits.stallSeconds = 1;
  QvHttpRequest::SetLimits(limits);
  WriteScript(R"({"release/list": {"stall": true}})");
  EXPECT_EQ(manager_.CheckForUpdates(), 0);
  EXPECT_EQ(manager_.CheckForUpdates(), 0);
  ASSERT_TRUE(delegate_.WaitFor(kQvUpdateSyncCompleted, 2));
  const auto notes = delegate_.Notes();
  ASSERT_EQ(notes.size(), 4u);
  // Both starts are told at once, before the first check ends, and each check then reports its own
  // failure. The two logged requests show that the second check was not merged into the first.
  EXPECT_EQ(notes[0].name, kQvUpdateSyncStarted);
  EXPECT_EQ(notes[1].name, kQvUpdateSyncStarted);
  EXPECT_EQ(notes[2].result, -2004);
  EXPECT_EQ(notes[3].result, -2004);
  EXPECT_EQ(server_.LogLines().size(), 2u);
}

TEST_F(UpdateManagerServiceTest, StopEndsAFetchAndEmptiesTheComponents) {
  WriteScript(R"({"release/list": {"stall": true}})");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(manager_.CheckForUpdates(), 0);
  // Without this wait Stop could come before the worker has sent its request, and no running fetch
  // would be tested.
  ASSERT_TRUE(WaitForRequests(1));
  EXPECT_EQ(manager_.Stop(), 0);
  EXPECT_FALSE(manager_.HasComponent(kQvProductHandleVorn));
  manager_.Shutdown();  // joins the worker
  // A hang guard only: without the abort the stall limit is 30 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  // Stopped: the check's end is not told.
  EXPECT_EQ(CompletedCount(), 0u);
}

TEST_F(UpdateManagerServiceTest, ShutdownJoinsTheWorkerWithACheckPending) {
  WriteScript(R"({"release/list": {"stall": true}})");
  EXPECT_EQ(manager_.CheckForUpdates(), 0);
  EXPECT_EQ(manager_.CheckForUpdates(), 0);
  // Now the first check is held at the server and the second is still waiting its turn.
  ASSERT_TRUE(WaitForRequests(1));
  // TearDown calls Shutdown again, so a second call on a manager that is already shut down has to
  // work.
  manager_.Shutdown();
  EXPECT_FALSE(manager_.IsRunning());
  EXPECT_FALSE(manager_.IsSyncBusy());
  // The pending check was dropped.
  EXPECT_EQ(server_.LogLines().size(), 1u);
}

TEST_F(UpdateManagerServiceTest, ADownloadLandsInAPrivateFolderAndLaunchesNothing) {
  WriteScript(R"({"getrelease": {"expect": [["rid", "77"]], "size": 100000}})");
  EXPECT_EQ(manager_.LaunchInstaller(), -2014);
  // The release number 77 and the last argument, 5, come back in the note's info as "release" and
  // "subtype".
  ASSERT_EQ(manager_.QueueDownload(kQvProductHandleVorn, 77, 2, 5), 0);
  ASSERT_TRUE(delegate_.WaitFor(kQvUpdateDownloadCompleted, 1));
  EXPECT_EQ(delegate_.Notes().back().result, 0);
  EXPECT_EQ(delegate_.Notes().back().info.MemberConst("release").ToUInt32(), 77u);
  EXPECT_EQ(delegate_.Notes().back().info.MemberConst("subtype").ToInt32(), 5);
  QvUpdateDownload download = manager_.GetDownload();
  // State 3 goes with a finished download whose path is set; after a launch attempt on an
  // installer or a cancel the state is back at 0.
  EXPECT_EQ(download.state, 3);
  EXPECT_EQ(download.bytesDone, 100000u);
  EXPECT_EQ(download.totalBytes, 100000u);
  struct stat info {};
  ASSERT_EQ(::stat(download.path.CStr(), &info), 0);
  EXPECT_EQ(info.st_size, 100000);
  const std::string path = download.path.CStr();
  ASSERT_EQ(::stat(path.substr(0, path.rfind('/')).c_str(), &info), 0);
  // The mask removes the file type bits from st_mode. 0700 lets only the owner list or enter the
  // folder.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(CheckedCalls(), 1);
  // Type 2 is no installer.
  EXPECT_EQ(manager_.LaunchInstaller(), -2008);
  ASSERT_EQ(manager_.QueueDownload(kQvProductHandleVorn, 77, 1, 0), 0);
  ASSERT_TRUE(delegate_.WaitFor(kQvUpdateDownloadCompleted, 2));
  // An installer, but nothing is ever run here.
  EXPECT_EQ(manager_.LaunchInstaller(), -2010);
  EXPECT_EQ(delegate_.Notes().back().name, kQvUpdateComponentUpdateCompleted);
  EXPECT_EQ(delegate_.Notes().back().result, -2010);
  EXPECT_EQ(manager_.GetDownload().state, 0);
  manager_.Shutdown();
  // path was copied from the first download, whose file is gone after the shutdown.
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST_F(UpdateManagerServiceTest, TheCancelFlagStopsADownloadAndLeavesNoFile) {
  WriteScript(R"({"getrelease": {"size": 8000000}})");
  ASSERT_EQ(manager_.QueueDownload(kQvProductHandleVorn, 78, 1, 0), 0);
  // This may reach the worker before it has begun the download or in the middle of it; either way
  // the result has to be -6. The large size makes it unlikely that the transfer ends first.
  manager_.CancelDownload();
  ASSERT_TRUE(delegate_.WaitFor(kQvUpdateDownloadCompleted, 1));
  EXPECT_EQ(delegate_.Notes().back().result, -6);
  const QvUpdateDownload download = manager_.GetDownload();
  EXPECT_EQ(download.state, 0);
  EXPECT_TRUE(download.path.IsEmpty());
  EXPECT_EQ(manager_.LaunchInstaller(), -2014);
}

}  // namespace
