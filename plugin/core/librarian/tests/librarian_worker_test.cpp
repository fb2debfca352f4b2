/*
 * Runs the librarian's worker against a fake host, which records the events and calls it gets, and
 * against real files in a temporary folder. Scans run on the worker's own thread, so a test holds
 * them inside the host, opens them again and waits for a finished event before it takes a tree.
 * Loads, saves and renames have posted their events by the time the call returns and are checked
 * at once. The rename cases build their own host and folder for each case and compare the files
 * left on disk.
 */
#include "plugin/core/librarian/librarian_worker.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "fake_librarian_host.h"
#include "foundation/qv_file_system.h"
#include "foundation/tests/temp_folder.h"
#include "librarian_tree_text.h"

namespace {

// Only the preset scans and file names depend on these; the folder scan for impulse responses
// finds r.wav without .wav being listed here.
const QvLibrarianExtensions kVorn{".vorn", ".iwv"};

QvString S(const std::string& text) {
  return QvString(text.c_str());
}

}  // namespace

// Sees the worker's queue, to tell when its stop is under way.
class QvLibrarianWorkerTestPeer {
 public:
  typedef QvVarnholtLibrarianWorker::Queue Queue;
  // The pointer reaches into the worker, so it must not be used once the worker is gone.
  static Queue* QueueOf(QvVarnholtLibrarianWorker& worker) { return &worker.queue_; }
};

namespace {

// The worker keeps a plain pointer to the host, so it is declared last and reset first: its thread
// has ended before the host and the folders go.
class LibrarianWorker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.MakeFolder("factory"));
    ASSERT_TRUE(temp.MakeFolder("user"));
    ASSERT_TRUE(temp.MakeFolder("irs"));
    // The irs folder holds a .vorn file beside the .wav, so a tree of just "r.wav" shows that the
    // folder scan leaves presets out.
    for (const char* name : {"factory/f.vorn", "user/u.iwv", "irs/r.wav", "irs/r.vorn"})
      ASSERT_TRUE(temp.WriteText(name, "x"));
    host.factoryFolder = temp.Sub("factory");
    host.userFolder = temp.Sub("user");
    worker = std::make_unique<QvVarnholtLibrarianWorker>(&host, kVorn);
  }
  void TearDown() override { worker.reset(); }

  // Holds the worker inside a preset scan, so that whatever is asked for
  // next waits behind it.
  void OccupyWorker() {
    // The hold must come before the request, or the scan could run through before anything stops
    // it. The count of 1 fits only as the first scan of a test.
    host.Hold();
    worker->ScanPresetLibrary();
    ASSERT_TRUE(host.WaitForScansEntered(1));
  }

  TempFolder temp;
  FakeLibrarianHost host;
  std::unique_ptr<QvVarnholtLibrarianWorker> worker;
};

TEST_F(LibrarianWorker, PresetScanReportsAndHandsOverBothTrees) {
  worker->ScanPresetLibrary();
  ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanPresetLibrary));
  // The trace lists state:operation pairs, with 3 for started and 5 for finished. Operation 8 is
  // the preset library scan and 7 the folder scan, so this reads as started, then finished, for
  // one preset scan.
  EXPECT_EQ(host.EventTrace(), "3:8 5:8");
  const auto events = host.Events();
  // A preset scan covers two folders, but its events name just the user folder.
  EXPECT_EQ(events[0].payload.MemberConst("path").GetString().CStr(), temp.Sub("user"));
  EXPECT_FALSE(events[0].Has("result"));
  EXPECT_EQ(events[1].payload.MemberConst("path").GetString().CStr(), temp.Sub("user"));
  EXPECT_EQ(events[1].payload.MemberConst("result").GetType(), kQvVariantInt32);
  EXPECT_EQ(events[1].payload.MemberConst("result").ToInt32(), 0);
  EXPECT_EQ(events[1].payload.MemberConst("time").GetType(), kQvVariantUInt32);

  QvArray<FileNode*> trees;
  // Three old entries go in so that the count of 2 below proves the take replaces the array's
  // content and does not append to it.
  trees.Append(nullptr);
  trees.Append(nullptr);
  trees.Append(nullptr);
  worker->TakeScanResults(trees);
  ASSERT_EQ(trees.GetCount(), 2u);
  ASSERT_NE(trees[0], nullptr);
  ASSERT_NE(trees[1], nullptr);
  // The order is fixed: the factory tree at 0, the user tree at 1.
  EXPECT_EQ(trees[0]->path.CStr(), temp.Sub("factory"));
  EXPECT_EQ(trees[0]->kind, kQvLibraryPresets);
  EXPECT_EQ(TreeText(trees[0]), "f.vorn");
  EXPECT_EQ(trees[1]->path.CStr(), temp.Sub("user"));
  EXPECT_EQ(TreeText(trees[1]), "u.iwv");

  // Nothing new: two nulls.
  worker->ReleaseScanResults();
  // The array still holds the two old pointers here, so the nulls below also show that the take
  // overwrites them.
  worker->TakeScanResults(trees);
  ASSERT_EQ(trees.GetCount(), 2u);
  EXPECT_EQ(trees[0], nullptr);
  EXPECT_EQ(trees[1], nullptr);
}

TEST_F(LibrarianWorker, TakeWithoutAnyScanGivesTwoNulls) {
  QvArray<FileNode*> trees;
  // The second pass would hang or differ if a take with nothing to give left the results locked
  // behind it.
  for (int i = 0; i < 2; ++i) {
    worker->TakeScanResults(trees);
    ASSERT_EQ(trees.GetCount(), 2u);
    EXPECT_EQ(trees[0], nullptr);
    EXPECT_EQ(trees[1], nullptr);
  }
  EXPECT_EQ(worker->TakeIRScanResult(), nullptr);
  EXPECT_EQ(worker->GetIRScanTime(), 0u);
  // Releasing with nothing taken must be harmless, and none of these calls may post an event.
  worker->ReleaseScanResults();
  worker->ReleaseIRScanResult();
  EXPECT_EQ(host.EventTrace(), "");
}

TEST_F(LibrarianWorker, SecondRequestWhileOneIsQueuedIsDropped) {
  OccupyWorker();
  worker->ScanFolder(S(temp.Sub("irs")));  // queued behind the held scan
  worker->ScanPresetLibrary();             // running: dropped
  worker->ScanFolder(S(temp.Sub("irs")));  // queued: dropped
  // The worker is still held in the preset scan, yet 3:7 is already there: started is posted with
  // the request, not when the scan begins. The two dropped requests leave no trace.
  EXPECT_EQ(host.EventTrace(), "3:8 3:7");
  host.Open();
  // The folder scan was queued last, so its end means that the preset scan has ended too.
  ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanFolder));
  // Once both have run, either kind may be asked for again.
  worker->ScanFolder(S(temp.Sub("irs")));
  // The second argument is the total number of finished events since the test began, not how many
  // more to wait for.
  ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanFolder, 2));
  worker->ScanPresetLibrary();
  ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanPresetLibrary, 2));
  EXPECT_EQ(host.EventTrace(), "3:8 3:7 5:8 5:7 3:7 5:7 3:8 5:8");
}

TEST_F(LibrarianWorker, IRScanTimeIsZeroWhileTheScanIsPending) {
  OccupyWorker();
  worker->ScanFolder(S(temp.Sub("irs")));
  // The time reads 0 from the moment of the request, although the folder scan itself has not begun
  // and is only waiting behind the held one.
  EXPECT_EQ(worker->GetIRScanTime(), 0u);
  host.Open();
  ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanFolder));
  const auto events = host.Events();
  // This refers into the local copy of the events, which must stay alive until the last check
  // below reads the time through it.
  const FakeLibrarianHost::Event& finished = events.back();
  ASSERT_EQ(finished.Operation(), kQvLibrarianScanFolder);
  EXPECT_EQ(worker->GetIRScanTime(), finished.payload.MemberConst("time").ToUInt32());
  EXPECT_EQ(finished.payload.MemberConst("path").GetString().CStr(), temp.Sub("irs"));

  FileNode* tree = worker->TakeIRScanResult();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->kind, kQvLibraryImpulseResponses);
  EXPECT_EQ(tree->path.CStr(), temp.Sub("irs"));
  EXPECT_EQ(TreeText(tree), "r.wav");
  worker->ReleaseIRScanResult();
  EXPECT_EQ(worker->TakeIRScanResult(), nullptr);
  // The release drops the tree but not the time, which still tells how long the last scan took.
  EXPECT_EQ(worker->GetIRScanTime(), finished.payload.MemberConst("time").ToUInt32());
}

// The UI thread's take never waits: a queued scan holds the results, and
// each take frees the tree handed out before (the leak check sees it).
TEST_F(LibrarianWorker, TryTakeIsRefusedWhileAScanHoldsTheResults) {
  OccupyWorker();
  worker->ScanFolder(S(temp.Sub("irs")));
  // A pointer that is neither null nor a real node, used only for comparison: a refused take must
  // leave the caller's variable as it was.
  FileNode* tree = reinterpret_cast<FileNode*>(&host);
  // The request alone claims the results, so the take is refused even though the folder scan is
  // still queued.
  EXPECT_FALSE(worker->TryTakeIRScanResult(&tree));
  EXPECT_EQ(tree, reinterpret_cast<FileNode*>(&host));
  host.Open();
  ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanFolder));
  ASSERT_TRUE(worker->TryTakeIRScanResult(&tree));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(TreeText(tree), "r.wav");

  worker->ScanFolder(S(temp.Sub("irs")));
  ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanFolder, 2));
  FileNode* newer = nullptr;
  // No release comes between the two takes. The tree from the first is freed by this one, so it
  // must not be read from here on.
  ASSERT_TRUE(worker->TryTakeIRScanResult(&newer));
  ASSERT_NE(newer, nullptr);
  EXPECT_EQ(TreeText(newer), "r.wav");
  // True with a null tree means that the results were free but held nothing new; callers must
  // check both.
  ASSERT_TRUE(worker->TryTakeIRScanResult(&newer));
  EXPECT_EQ(newer, nullptr);
}

TEST_F(LibrarianWorker, MissingFolderScansToAnEmptyRoot) {
  worker->ScanFolder(S(temp.Sub("nowhere")));
  ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanFolder));
  // A folder that does not exist is no error: the result is 0 and the tree is a root without
  // children, not null.
  EXPECT_EQ(host.Events().back().payload.MemberConst("result").ToInt32(), 0);
  FileNode* tree = worker->TakeIRScanResult();
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->children.IsEmpty());
  worker->ReleaseIRScanResult();
}

// The sanitizer's leak check tells whether these trees are freed.
TEST_F(LibrarianWorker, UntakenAndHeldTreesAreFreed) {
  // The second pass scans again while the first pass's trees lie untaken, so new results have to
  // replace and free them. The index doubles as the running count of finished scans of each kind.
  for (int i = 1; i <= 2; ++i) {
    worker->ScanFolder(S(temp.Sub("irs")));
    ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanFolder, i));
    worker->ScanPresetLibrary();
    ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanPresetLibrary, i));
  }
  QvArray<FileNode*> trees;
  worker->TakeScanResults(trees);
  ASSERT_NE(trees[0], nullptr);
  ASSERT_NE(worker->TakeIRScanResult(), nullptr);
  // This scan runs while the tree taken above is still handed out, so the worker owns an old and a
  // new one when it is destroyed.
  worker->ScanFolder(S(temp.Sub("irs")));
  ASSERT_TRUE(host.WaitForFinished(kQvLibrarianScanFolder, 3));
  worker.reset();  // held and latest trees both
}

TEST_F(LibrarianWorker, StopWhileAScanRunsReportsStopped) {
  QvLibrarianWorkerTestPeer::Queue* queue = QvLibrarianWorkerTestPeer::QueueOf(*worker);
  // Nothing calls Open in this test. The held scan goes on only once the queue reports that it is
  // stopping, which puts the stop reliably in the middle of the scan.
  host.Hold([queue] { return queue->IsStopping(); });
  worker->ScanPresetLibrary();
  ASSERT_TRUE(host.WaitForScansEntered(1));
  worker->ScanFolder(S(temp.Sub("irs")));  // pending: thrown away by the stop
  worker.reset();
  // The folder scan posted started with its request but never finished: 3:7 has no 5:7, since the
  // stop discards queued work without an event.
  EXPECT_EQ(host.EventTrace(), "3:8 3:7 5:8");
  const auto events = host.Events();
  EXPECT_EQ(events[2].payload.MemberConst("result").ToInt32(), kQvLibrarianStopped);
  // A stopped scan has a result and a path but no time.
  EXPECT_FALSE(events[2].Has("time"));
  EXPECT_EQ(events[2].payload.MemberConst("path").GetString().CStr(), temp.Sub("user"));
}

TEST_F(LibrarianWorker, RefusedEventsAreDropped) {
  // With its events refused, the host never sees a finished event to wait for. The take below does
  // the waiting, as it blocks until the pending scan is over.
  host.running = false;
  worker->ScanFolder(S(temp.Sub("irs")));
  worker->LoadPreset(S(temp.Sub("user/u.iwv")));
  // The scan still ran: its tree is there to take.
  FileNode* tree = worker->TakeIRScanResult();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(TreeText(tree), "r.wav");
  worker->ReleaseIRScanResult();
  EXPECT_EQ(host.EventTrace(), "");
  // The one call is the load, which reaches the host although its events are refused; scans are
  // not recorded as calls.
  EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(LibrarianWorker, LoadPostsStartedThenFinished) {
  host.loadCode = -8403;
  worker->LoadPreset(S("/p/a.vorn"));
  // There is no wait before this check: the load is done when LoadPreset returns.
  EXPECT_EQ(host.EventTrace(), "3:5 5:5");
  const auto events = host.Events();
  EXPECT_STREQ(events[0].payload.MemberConst("file").GetString().CStr(), "/p/a.vorn");
  EXPECT_FALSE(events[0].Has("result"));
  // The host's code is passed on unchanged as the result.
  EXPECT_EQ(events[1].payload.MemberConst("result").ToInt32(), -8403);
  EXPECT_EQ(host.calls, std::vector<std::string>{"load /p/a.vorn"});
}

TEST_F(LibrarianWorker, SavePostsOnlyFinished) {
  host.saveCode = 0;
  // The blank in front and the tab and newline behind must be cut off before the path is used.
  worker->SavePreset(S(" " + temp.Sub("user/new.vorn") + "\t\n"), S("New"), 1);
  EXPECT_EQ(host.EventTrace(), "5:4");
  const auto events = host.Events();
  EXPECT_EQ(events[0].payload.MemberConst("result").ToInt32(), 0);
  EXPECT_EQ(events[0].payload.MemberConst("index").ToInt32(), 1);
  EXPECT_STREQ(events[0].payload.MemberConst("name").GetString().CStr(), "New");
  // The save gets the path without its white space.
  EXPECT_EQ(host.calls, std::vector<std::string>{"save " + temp.Sub("user/new.vorn") + " New 1"});
  EXPECT_EQ(temp.ReadText("user/new.vorn"), "New");
}

TEST_F(LibrarianWorker, SaveFillsAnEmptyPathOrNameFromTheCurrentPreset) {
  host.infoPath = "/p/current.vorn";
  host.infoName = "Current";
  host.saveWritesFile = false;
  host.saveCode = -8401;
  worker->SavePreset(S(""), S("Given"), 2);
  worker->SavePreset(S("/p/given.vorn"), S(""), 1);
  worker->SavePreset(S("/p/x.vorn"), S("X"), 1);
  // Two of the three saves lack a path or a name, and each of those asks the host for the current
  // preset once. The third has both, so no "info" comes before it.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"info", "save /p/current.vorn Given 2", "info",
                                                  "save /p/given.vorn Current 1", "save /p/x.vorn X 1"}));
  EXPECT_EQ(host.EventTrace(), "5:4 5:4 5:4");
  EXPECT_EQ(host.Events()[0].payload.MemberConst("result").ToInt32(), -8401);
  // The event names the path that was filled in, not the empty one that was passed.
  EXPECT_STREQ(host.Events()[0].payload.MemberConst("file").GetString().CStr(), "/p/current.vorn");
}

struct RenameCase {
  const char* label;
  const char* file;  // below the test folder "p", which holds old.vorn and other.vorn
  const char* name;
  int32_t saveCode;
  bool saveWrites;
  // Either -4, when the rename is refused before any save, or the code that the host's save
  // returned.
  int32_t result;
  std::set<std::string> after;  // the files in "p" afterwards
  bool saved;                   // whether the save was asked for
};

class LibrarianWorkerRename : public ::testing::TestWithParam<RenameCase> {};

// A rename has the host save under the new name and then removes the old file. If the save fails,
// whatever it wrote is removed and the old file stays, so a preset is on disk at each outcome.
TEST_P(LibrarianWorkerRename, NeverLosesAFile) {
  const RenameCase& c = GetParam();
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("p"));
  ASSERT_TRUE(temp.WriteText("p/old.vorn", "old"));
  ASSERT_TRUE(temp.WriteText("p/other.vorn", "other"));
  ASSERT_TRUE(temp.WriteText("p/old.longextension", "long"));
  // The name "../x" would land on this file, so its content shows whether a rename got out of the
  // folder.
  ASSERT_TRUE(temp.WriteText("x.vorn", "outside"));
  FakeLibrarianHost host;
  host.saveCode = c.saveCode;
  host.saveWritesFile = c.saveWrites;
  {
    QvVarnholtLibrarianWorker worker(&host, kVorn);
    std::string file = c.file;
    // The marker is searched for since a case may start with white space: in " p/old.vorn\r\n" it
    // is found at 1, and the blank and line end stay around the full path. Each case must contain
    // "p/", or replace throws.
    const size_t at = file.find("p/");
    file.replace(at, 2, temp.Sub("p/"));
    worker.RenamePreset(S(file), S(c.name));
  }
  EXPECT_EQ(host.EventTrace(), "5:3");
  const auto events = host.Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].payload.MemberConst("result").GetType(), kQvVariantInt32);
  EXPECT_EQ(events[0].payload.MemberConst("result").ToInt32(), c.result);
  // The event repeats the name as it was asked for, without an extension and also when it was
  // refused.
  EXPECT_STREQ(events[0].payload.MemberConst("name").GetString().CStr(), c.name);
  EXPECT_EQ(host.calls.size(), c.saved ? 1u : 0u);

  std::set<std::string> after;
  QvFileSystem::EnumerateDirectory(
      S(temp.Sub("p")), false,
      [](const QvString&, const QvString& name, bool, void* user) {
        // The set is unordered by disk layout, so the comparison does not depend on the order in
        // which the folder is listed.
        static_cast<std::set<std::string>*>(user)->insert(name.CStr());
        return true;
      },
      &after);
  EXPECT_EQ(after, c.after);
  EXPECT_EQ(temp.ReadText("x.vorn"), "outside");
  // A name that is still listed could hide an overwritten file, so the text is compared as well.
  if (after.count("other.vorn") != 0) {
    EXPECT_EQ(temp.ReadText("p/other.vorn"), "other");
  }
  if (after.count("old.vorn") != 0) {
    EXPECT_EQ(temp.ReadText("p/old.vorn"), "old");
  }
}

// The folder as the test fills it, expected after each refusal and each failed save.
const std::set<std::string> kUntouched = {"old.vorn", "other.vorn", "old.longextension"};

// The old extension is appended to the name as given: "new" becomes new.vorn and "new.vorn"
// becomes new.vorn.vorn. An extension as long as .longextension is not carried over and leaves
// just the dot, "new.". Names that are empty, contain a path or lead to an existing file give -4
// without a save. A change of case alone, old to Old, counts as a new name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibrarianWorkerRename,
    ::testing::Values(
        RenameCase{"ToNewName",
                   "p/old.vorn",
                   "new",
                   0,
                   true,
                   0,
                   {"new.vorn", "other.vorn", "old.longextension"},
                   true},
        RenameCase{"NameWithExtension",
                   "p/old.vorn",
                   "new.vorn",
                   0,
                   true,
                   0,
                   {"new.vorn.vorn", "other.vorn", "old.longextension"},
                   true},
        RenameCase{"PathWithWhiteSpace",
                   " p/old.vorn\r\n",
                   "new",
                   0,
                   true,
                   0,
                   {"new.vorn", "other.vorn", "old.longextension"},
                   true},
        RenameCase{"LongExtensionIsNotCarried",
                   "p/old.longextension",
                   "new",
                   0,
                   true,
                   0,
                   {"new.", "old.vorn", "other.vorn"},
                   true},
        RenameCase{"OnlyTheCaseChanges",
                   "p/old.vorn",
                   "Old",
                   0,
                   true,
                   0,
                   {"Old.vorn", "other.vorn", "old.longextension"},
                   true},
        RenameCase{"UpOutOfTheFolder", "p/old.vorn", "../x", 0, true, -4, kUntouched, false},
        RenameCase{"IntoASubfolder", "p/old.vorn", "sub/x", 0, true, -4, kUntouched, false},
        RenameCase{"DotDot", "p/old.vorn", "..", 0, true, -4, kUntouched, false},
        RenameCase{"EmptyName", "p/old.vorn", "", 0, true, -4, kUntouched, false},
        RenameCase{"ToItself", "p/old.vorn", "old", 0, true, -4, kUntouched, false},
        RenameCase{"OntoAnotherPreset", "p/old.vorn", "other", 0, true, -4, kUntouched, false},
        RenameCase{"SaveFailsAfterWriting", "p/old.vorn", "new", -8401, true, -8401, kUntouched, true},
        RenameCase{"SaveFailsWithoutWriting", "p/old.vorn", "new", -101, false, -101, kUntouched, true}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.label); });

}  // namespace
