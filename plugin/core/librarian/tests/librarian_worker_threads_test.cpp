#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "fake_librarian_host.h"
#include "foundation/tests/temp_folder.h"
#include "librarian_tree_text.h"
#include "plugin/core/librarian/librarian_worker.h"

namespace {

// The scan guards pass between threads: this thread takes one with each
// request, the worker gives it back after publishing, and this thread then
// takes and releases the trees under it. Requests come both while a scan
// is pending and after it has ended.
TEST(LibrarianWorkerThreads, GuardsPassBetweenRequesterAndWorker) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("factory"));
  ASSERT_TRUE(temp.MakeFolder("user"));
  ASSERT_TRUE(temp.MakeFolder("irs"));
  for (int i = 0; i < 20; ++i) {
    const std::string number = std::to_string(i);
    ASSERT_TRUE(temp.WriteText(std::string("factory/f").append(number).append(".vorn"), "x"));
    ASSERT_TRUE(temp.WriteText(std::string("irs/r").append(number).append(".wav"), "x"));
  }
  FakeLibrarianHost host;
  host.factoryFolder = temp.Sub("factory");
  host.userFolder = temp.Sub("user");
  QvVarnholtLibrarianWorker worker(&host, QvLibrarianExtensions{".vorn", ".iwv"});

  uint32_t lastTime = 0;
  int presetTrees = 0;
  int irTrees = 0;
  QvArray<FileNode*> trees;
  for (int round = 0; round < 200; ++round) {
    worker.ScanPresetLibrary();
    worker.ScanFolder(QvString(temp.Sub("irs").c_str()));
    if (round % 3 == 0) worker.ScanPresetLibrary();  // most likely dropped

    // Without waiting: whatever has finished by now.
    const uint32_t time = worker.GetIRScanTime();
    if (time != 0) {
      EXPECT_GE(time, lastTime);
      lastTime = time;
    }
    worker.ReleaseScanResults();
    worker.TakeScanResults(trees);
    ASSERT_EQ(trees.GetCount(), 2u);
    if (trees[0] != nullptr) {
      ++presetTrees;
      EXPECT_EQ(trees[0]->children.GetCount(), 20u);
      EXPECT_EQ(TreeText(trees[1]), "");
    }
    worker.ReleaseIRScanResult();
    if (FileNode* tree = worker.TakeIRScanResult()) {
      ++irTrees;
      EXPECT_EQ(tree->children.GetCount(), 20u);
    }
  }
  worker.ReleaseScanResults();
  worker.ReleaseIRScanResult();
  // Every take waits for a pending scan, so each round sees one of each.
  EXPECT_EQ(presetTrees, 200);
  EXPECT_EQ(irTrees, 200);
}

// The UI thread's take never waits: it either finds the results free and
// takes the newest tree (freeing the one it held), or finds a scan holding
// them and keeps what it has. Every tree it takes is whole.
TEST(LibrarianWorkerThreads, TryTakeNeverWaitsAndTakesWholeTrees) {
  TempFolder temp;
  ASSERT_TRUE(temp.MakeFolder("irs"));
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(temp.WriteText("irs/r" + std::to_string(i) + ".wav", "x"));
  FakeLibrarianHost host;
  QvVarnholtLibrarianWorker worker(&host, QvLibrarianExtensions{".vorn"});

  int taken = 0;
  int busy = 0;
  for (int round = 0; round < 300; ++round) {
    if (round % 2 == 0) worker.ScanFolder(QvString(temp.Sub("irs").c_str()));
    FileNode* tree = nullptr;
    if (!worker.TryTakeIRScanResult(&tree)) {
      ++busy;
    } else if (tree) {
      ++taken;
      EXPECT_EQ(tree->children.GetCount(), 20u);
    }
  }
  // The first request was never dropped, so its tree (or a later one)
  // comes once the scans are over.
  for (int i = 0; i < 5000 && taken == 0; ++i) {
    FileNode* tree = nullptr;
    if (worker.TryTakeIRScanResult(&tree) && tree) {
      ++taken;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  worker.ReleaseIRScanResult();
  EXPECT_GT(taken, 0);
  RecordProperty("busy", busy);
}

}  // namespace
