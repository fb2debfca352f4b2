#include "foundation/qv_file_system_watch.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "foundation/qv_event.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_tick_count.h"
#include "temp_folder.h"

extern char** environ;

namespace {

// Long enough that only a fault makes a wait run out.
constexpr int32_t kPatience = 10000;

// The changes come from another process, as they do when a user or another
// program edits the folders.
void Bash(const std::string& script) {
  const char* argv[] = {"bash", "-e", "-c", script.c_str(), nullptr};
  pid_t child;
  ASSERT_EQ(posix_spawn(&child, "/bin/bash", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script;
}

std::string Quote(const std::string& path) {
  return "'" + path + "'";
}

// Counts the calls per watch id; tests wait on the counts.
class Recorder : public QvFileSystemWatch::INotifyDelegate {
 public:
  bool OnChange(QvFileSystemWatch::Watch* watch, uint32_t id) override {
    lock_.Lock();
    ++counts_[id];
    lastFolder_[id] = watch->folder.CStr();
    if (watch->id != id) mismatch_ = true;
    changed_.Set();
    lock_.Unlock();
    return true;
  }

  int Count(uint32_t id) {
    lock_.Lock();
    const int count = counts_[id];
    lock_.Unlock();
    return count;
  }

  std::string LastFolder(uint32_t id) {
    lock_.Lock();
    const std::string folder = lastFolder_[id];
    lock_.Unlock();
    return folder;
  }

  bool Mismatch() {
    lock_.Lock();
    const bool mismatch = mismatch_;
    lock_.Unlock();
    return mismatch;
  }

  // true once id has been called at least count times.
  bool WaitFor(uint32_t id, int count) {
    const uint32_t start = QvGetTickCount();
    for (;;) {
      lock_.Lock();
      if (counts_[id] >= count) {
        lock_.Unlock();
        return true;
      }
      changed_.Reset();
      lock_.Unlock();
      const int32_t left = kPatience - static_cast<int32_t>(QvGetTickCount() - start);
      if (left <= 0 || !changed_.Wait(left)) return Count(id) >= count;
    }
  }

 private:
  QvLock lock_;
  QvEvent changed_;
  std::map<uint32_t, int> counts_;
  std::map<uint32_t, std::string> lastFolder_;
  bool mismatch_ = false;
};

TEST(QvFileSystemWatchThreads, ChangesTwoLevelsDownFireWithTheWatchId) {
  TempFolder root;
  TempFolder other;
  Bash("mkdir -p " + Quote(root.Sub("a/b")) + " && echo old > " + Quote(root.Sub("a/b/data")));
  Recorder recorder;
  QvFileSystemWatch watch;
  ASSERT_EQ(watch.AddWatch(QvString(root.Path().c_str()), &recorder, 7), 0);
  ASSERT_EQ(watch.AddWatch(QvString(other.Path().c_str()), &recorder, 8), 0);
  ASSERT_EQ(watch.Start(), 0);

  const std::string b = root.Sub("a/b");
  const char* const steps[] = {
      "touch {b}/new",            // create a file
      "rm {b}/new",               // delete it
      "mv {b}/data {b}/renamed",  // rename one
      "mkdir {b}/c",              // create a folder, which is watched from now on
      "touch {b}/c/deeper",       // so this one is three levels down
      "mv {b}/c {b}/d",           // rename a folder
      "rm {b}/d/deeper",          // the renamed folder is watched under its new name
      "rmdir {b}/d",              // delete a folder
  };
  int expected = 0;
  for (const char* step : steps) {
    std::string script = step;
    for (size_t at; (at = script.find("{b}")) != std::string::npos;) script.replace(at, 3, Quote(b));
    Bash(script);
    EXPECT_TRUE(recorder.WaitFor(7, ++expected)) << step;
    expected = recorder.Count(7);
  }
  EXPECT_EQ(recorder.LastFolder(7), root.Path());
  EXPECT_FALSE(recorder.Mismatch());

  // A rewrite of a file's contents is no change of names. The other watch's
  // change comes after it from the same process, so by the time that one is
  // reported a call for the rewrite would have been made.
  const int before = recorder.Count(7);
  Bash("echo new > " + Quote(b + "/renamed") + " && echo more >> " + Quote(b + "/renamed") + " && touch " +
       Quote(other.Sub("marker")));
  EXPECT_TRUE(recorder.WaitFor(8, 1));
  EXPECT_EQ(recorder.Count(7), before);
  EXPECT_EQ(watch.Stop(), 0);
}

TEST(QvFileSystemWatchThreads, WatchAddedWhileRunningReportsAndRemovedOneFallsSilent) {
  TempFolder first;
  TempFolder second;
  TempFolder marker;
  Recorder recorder;
  QvFileSystemWatch watch;
  ASSERT_EQ(watch.Start(), 0);
  EXPECT_EQ(watch.Start(), 2);
  ASSERT_EQ(watch.AddWatch(QvString(marker.Path().c_str()), &recorder, 3), 0);
  ASSERT_EQ(watch.AddWatch(QvString(first.Path().c_str()), &recorder, 1), 0);
  ASSERT_EQ(watch.AddWatch(QvString(second.Path().c_str()), &recorder, 2), 0);
  Bash("touch " + Quote(first.Sub("f")) + " " + Quote(second.Sub("f")));
  EXPECT_TRUE(recorder.WaitFor(1, 1));
  EXPECT_TRUE(recorder.WaitFor(2, 1));

  EXPECT_EQ(watch.RemoveWatch(1), 0);
  EXPECT_EQ(watch.RemoveWatch(1), -103);
  EXPECT_EQ(watch.FindWatchById(1), -1);
  const int firstBefore = recorder.Count(1);
  Bash("touch " + Quote(first.Sub("g")) + " " + Quote(second.Sub("g")) + " " + Quote(marker.Sub("m")));
  EXPECT_TRUE(recorder.WaitFor(3, 1));
  EXPECT_TRUE(recorder.WaitFor(2, 2));
  EXPECT_EQ(recorder.Count(1), firstBefore);

  // The watches outlive a stop and serve the next start.
  EXPECT_EQ(watch.Stop(), 0);
  EXPECT_EQ(watch.Stop(), 0);
  watch.Refresh();  // not running: nothing to wait for
  ASSERT_EQ(watch.Start(), 0);
  Bash("rm " + Quote(second.Sub("g")));
  EXPECT_TRUE(recorder.WaitFor(2, 3));
  // A refresh looks through the trees again and leaves the thread serving.
  watch.Refresh();
  Bash("mkdir " + Quote(second.Sub("h")));
  EXPECT_TRUE(recorder.WaitFor(2, 4));
}

// A delegate call under way when its watch is removed: RemoveWatch returns
// only after it.
class BlockingDelegate : public QvFileSystemWatch::INotifyDelegate {
 public:
  bool OnChange(QvFileSystemWatch::Watch*, uint32_t) override {
    entered.Set();
    release.Wait(kPatience);
    return true;
  }
  QvEvent entered;
  QvEvent release;
};

TEST(QvFileSystemWatchThreads, RemoveWaitsForTheCallUnderWay) {
  TempFolder folder;
  BlockingDelegate delegate;
  QvFileSystemWatch watch;
  ASSERT_EQ(watch.AddWatch(QvString(folder.Path().c_str()), &delegate, 5), 0);
  ASSERT_EQ(watch.Start(), 0);
  Bash("touch " + Quote(folder.Sub("f")));
  ASSERT_TRUE(delegate.entered.Wait(kPatience));
  QvEvent removed;
  std::thread remover([&] {
    EXPECT_EQ(watch.RemoveWatch(5), 0);
    removed.Set();
  });
  EXPECT_FALSE(removed.Wait(100));
  delegate.release.Set();
  EXPECT_TRUE(removed.Wait(kPatience));
  remover.join();
}

// More events than the system queues while the thread is busy: every watch
// is told, as any of them may have changed.
TEST(QvFileSystemWatchThreads, QueueOverflowFiresEveryWatch) {
  int queued = 0;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
  if (queued <= 0 || queued > 200000) GTEST_SKIP() << "event queue of " << queued;
  TempFolder busy;
  TempFolder quiet;
  BlockingDelegate blocker;
  Recorder recorder;
  QvFileSystemWatch watch;
  ASSERT_EQ(watch.AddWatch(QvString(busy.Path().c_str()), &blocker, 1), 0);
  ASSERT_EQ(watch.AddWatch(QvString(quiet.Path().c_str()), &recorder, 2), 0);
  ASSERT_EQ(watch.Start(), 0);
  Bash("touch " + Quote(busy.Sub("first")));
  ASSERT_TRUE(blocker.entered.Wait(kPatience));
  Bash("cd " + Quote(busy.Path()) + " && for ((i = 0; i < " + std::to_string(queued + 100) +
       "; i++)); do : > f$i; done");
  EXPECT_EQ(recorder.Count(2), 0);
  blocker.release.Set();
  EXPECT_TRUE(recorder.WaitFor(2, 1));
}

TEST(QvFileSystemWatch, WatchListLimitsAndLookups) {
  TempFolder root;
  std::string script = "cd " + Quote(root.Path()) + " && mkdir Same same";
  for (int i = 0; i < 63; ++i) script += " w" + std::to_string(i);
  Bash(script);
  Recorder recorder;
  QvFileSystemWatch watch;
  EXPECT_EQ(watch.Stop(), 0);  // never started

  const QvString same(root.Sub("same").c_str());
  ASSERT_EQ(watch.AddWatch(same, &recorder, 40), 0);
  EXPECT_EQ(watch.AddWatch(same, &recorder, 41), 2);
  EXPECT_EQ(watch.AddWatch(QvString((root.Sub("same") + "/").c_str()), &recorder, 41), 2);
  EXPECT_EQ(watch.AddWatch(QvString(root.Sub("Same").c_str()), &recorder, 41), 0);  // case counts
  EXPECT_EQ(watch.AddWatch(QvString(root.Sub("absent").c_str()), &recorder, 42), -102);
  Bash("touch " + Quote(root.Sub("plain")));
  EXPECT_EQ(watch.AddWatch(QvString(root.Sub("plain").c_str()), &recorder, 42), -102);  // not a folder

  EXPECT_EQ(watch.FindWatchByFolder(same), 0);
  EXPECT_EQ(watch.FindWatchByFolder(QvString(root.Sub("Same").c_str())), 1);
  EXPECT_EQ(watch.FindWatchByFolder(QvString((root.Sub("same") + "/").c_str())), -1);
  EXPECT_EQ(watch.FindWatchById(41), 1);
  EXPECT_EQ(watch.FindWatchById(42), -1);

  for (uint32_t i = 2; i < QvFileSystemWatch::kMaxWatches; ++i) {
    ASSERT_EQ(watch.AddWatch(QvString(root.Sub("w" + std::to_string(i)).c_str()), &recorder, 100 + i), 0);
  }
  EXPECT_EQ(watch.AddWatch(QvString(root.Sub("w0").c_str()), &recorder, 1), -2);  // the 63rd
  EXPECT_EQ(watch.RemoveWatch(40), 0);
  EXPECT_EQ(watch.FindWatchById(41), 0);
  EXPECT_EQ(watch.AddWatch(QvString(root.Sub("w0").c_str()), &recorder, 1), 0);
  EXPECT_EQ(watch.RemoveWatch(99), -103);
}

}  // namespace
