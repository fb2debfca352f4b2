#include "foundation/qv_file_system_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "foundation/qv_array.h"
#include "foundation/qv_condition.h"
#include "foundation/qv_event.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_path.h"

namespace {

// Creation, deletion and renaming of names, and the folder itself going
// away; never writes to a file's contents.
constexpr uint32_t kChangeMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr int32_t kStartWait = 5000;
constexpr int32_t kRefreshWait = 2000;
constexpr int kReadsPerWake = 64;

// inotify watches one folder, not the tree below it: every folder of a
// watched tree has a descriptor of its own, kept here with its path.
struct WatchedFolder {
  int32_t descriptor;
  QvString path;
};

bool IsBelowOrSame(const QvString& path, const QvString& folder) {
  const uint32_t length = folder.GetByteLength();
  if (path.GetByteLength() < length || std::memcmp(path.CStr(), folder.CStr(), length) != 0) return false;
  if (path.GetByteLength() == length) return true;
  // "/a/bc" is not below "/a/b"; the root "/" is the one folder that ends
  // with its separator.
  return folder.CStr()[length - 1] == kQvPathSeparator || path.CStr()[length] == kQvPathSeparator;
}

}  // namespace

struct QvFileSystemWatchState {
  QvLock lock;  // guards everything below but the thread's own fields
  QvArray<QvFileSystemWatch::Watch> watches;
  QvArray<WatchedFolder> folders;
  uint32_t nextSerial = 1;
  // The watch whose delegate the thread is calling (0 for none), and the
  // signal that such a call has ended.
  uint32_t callingSerial = 0;
  QvCondition callEnded;

  int inotify = -1;
  int wake = -1;  // eventfd: stop and refresh requests
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> refreshRequested{false};
  QvEvent threadWaiting;
  QvEvent refreshDone;

  // Owner's side only.
  bool running = false;
  pthread_t thread{};

  bool OnWatcherThread() const { return running && pthread_equal(pthread_self(), thread) != 0; }

  void Poke() {
    const uint64_t one = 1;
    ssize_t written;
    do written = write(wake, &one, sizeof one);
    while (written < 0 && errno == EINTR);
  }

  // Under lock. Remembers (or, for a folder that moved, renames) one folder.
  void Remember(int32_t descriptor, const QvString& path) {
    for (uint32_t i = 0; i < folders.GetCount(); ++i) {
      if (folders[i].descriptor == descriptor) {
        folders[i].path = path;
        return;
      }
    }
    folders.Append(WatchedFolder{descriptor, path});
  }

  // Under lock. Watches root and every folder below it that is not watched
  // yet; symbolic links below the root are not followed. -> the root's
  // descriptor, or -1 when the system refused the root
  int32_t WatchTree(const QvString& root, bool followRoot) {
    const uint32_t rootFlags = followRoot ? IN_ONLYDIR : IN_ONLYDIR | IN_DONT_FOLLOW;
    const int32_t rootDescriptor = inotify_add_watch(inotify, root.CStr(), kChangeMask | rootFlags);
    if (rootDescriptor < 0) return -1;
    Remember(rootDescriptor, root);
    QvArray<QvString> pending;
    pending.Append(root);
    while (!pending.IsEmpty()) {
      const QvString folder = pending[pending.GetCount() - 1];
      pending.RemoveAt(pending.GetCount() - 1);
      DIR* listing = opendir(folder.CStr());
      if (listing == nullptr) continue;
      while (dirent* entry = readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        bool isFolder = entry->d_type == DT_DIR;
        const QvString child = QvPath::Combine(folder, QvString(name));
        if (entry->d_type == DT_UNKNOWN) {
          struct stat facts;
          isFolder = lstat(child.CStr(), &facts) == 0 && S_ISDIR(facts.st_mode);
        }
        if (!isFolder) continue;
        const int32_t descriptor =
            inotify_add_watch(inotify, child.CStr(), kChangeMask | IN_ONLYDIR | IN_DONT_FOLLOW);
        if (descriptor < 0) continue;  // gone already, or out of watches: the rest still works
        Remember(descriptor, child);
        pending.Append(child);
      }
      closedir(listing);
    }
    return rootDescriptor;
  }

  // Under lock. Forgets every folder that no watch covers any more.
  void Prune() {
    for (uint32_t i = folders.GetCount(); i-- > 0;) {
      bool covered = false;
      for (uint32_t w = 0; w < watches.GetCount() && !covered; ++w) {
        covered = IsBelowOrSame(folders[i].path, watches[w].folder);
      }
      if (!covered) {
        inotify_rm_watch(inotify, folders[i].descriptor);
        folders.RemoveAt(i);
      }
    }
  }

  // Under lock. Forgets a folder that moved away and everything below it; if
  // it moved within a watched tree, its new name is watched afresh.
  void ForgetTree(const QvString& root) {
    for (uint32_t i = folders.GetCount(); i-- > 0;) {
      if (IsBelowOrSame(folders[i].path, root)) {
        inotify_rm_watch(inotify, folders[i].descriptor);
        folders.RemoveAt(i);
      }
    }
  }

  // Under lock.
  void RewatchAll() {
    for (uint32_t w = 0; w < watches.GetCount(); ++w) WatchTree(watches[w].folder, true);
  }

  static void AddUnique(QvArray<uint32_t>& serials, uint32_t serial) {
    for (uint32_t i = 0; i < serials.GetCount(); ++i) {
      if (serials[i] == serial) return;
    }
    serials.Append(serial);
  }

  // Under lock. One event from the system: keeps the folder list up to date
  // and notes which watches it concerns.
  void Take(const inotify_event* event, QvArray<uint32_t>& fired) {
    if ((event->mask & IN_Q_OVERFLOW) != 0) {
      // Events were lost: any watch may have changed, and new folders may
      // have gone unseen.
      RewatchAll();
      for (uint32_t w = 0; w < watches.GetCount(); ++w) AddUnique(fired, watches[w].serial);
      return;
    }
    int32_t at = -1;
    for (uint32_t i = 0; i < folders.GetCount(); ++i) {
      if (folders[i].descriptor == event->wd) {
        at = static_cast<int32_t>(i);
        break;
      }
    }
    if (at < 0) return;  // a folder forgotten meanwhile
    const QvString folder = folders[static_cast<uint32_t>(at)].path;
    if ((event->mask & IN_IGNORED) != 0) {
      folders.RemoveAt(static_cast<uint32_t>(at));
      return;
    }
    if ((event->mask & kChangeMask) == 0) return;
    if ((event->mask & IN_ISDIR) != 0 && event->len > 0) {
      const QvString child = QvPath::Combine(folder, QvString(event->name));
      if ((event->mask & (IN_CREATE | IN_MOVED_TO)) != 0) WatchTree(child, false);
      if ((event->mask & IN_MOVED_FROM) != 0) ForgetTree(child);
    }
    for (uint32_t w = 0; w < watches.GetCount(); ++w) {
      if (IsBelowOrSame(folder, watches[w].folder)) AddUnique(fired, watches[w].serial);
    }
  }

  // Calls the delegates of the fired watches that still exist, one at a time
  // and outside the lock, each with a copy of its watch.
  void Dispatch(const QvArray<uint32_t>& fired) {
    for (uint32_t f = 0; f < fired.GetCount(); ++f) {
      QvFileSystemWatch::Watch copy{};
      bool found = false;
      {
        QvLockHold held(lock);
        for (uint32_t w = 0; w < watches.GetCount() && !found; ++w) {
          if (watches[w].serial == fired[f]) {
            copy = watches[w];
            found = true;
          }
        }
        if (found) callingSerial = copy.serial;
      }
      if (!found) continue;
      if (copy.delegate != nullptr) copy.delegate->OnChange(&copy, copy.id);
      QvLockHold held(lock);
      callingSerial = 0;
      callEnded.Broadcast();
    }
  }

  // Reads the events waiting on the descriptor: all of them, or as many as
  // a bounded number of reads brings in, so that a flood of changes cannot
  // hold the delegates back for ever. The rest wait for the next wake.
  void Drain(QvArray<uint32_t>& fired) {
    alignas(inotify_event) char events[16384];
    for (int reads = 0; reads < kReadsPerWake; ++reads) {
      const ssize_t got = read(inotify, events, sizeof events);
      if (got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        return;  // EAGAIN: drained
      }
      QvLockHold held(lock);
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
        const inotify_event* event = reinterpret_cast<const inotify_event*>(events + at);
        Take(event, fired);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  void Run() {
    pollfd waits[2] = {{wake, POLLIN, 0}, {inotify, POLLIN, 0}};
    for (;;) {
      threadWaiting.Set();
      const int ready = poll(waits, 2, -1);
      if (ready < 0) {
        if (errno == EINTR) continue;
        // A wait that cannot work cannot serve: let no Refresh hang on it,
        // and end only when asked to.
        refreshDone.Set();
        if (stopRequested.load()) return;
        continue;
      }
      if ((waits[0].revents & POLLIN) != 0) {
        uint64_t count;
        while (read(wake, &count, sizeof count) < 0 && errno == EINTR) {
        }
        if (stopRequested.load()) return;
        if (refreshRequested.exchange(false)) {
          try {
            QvLockHold held(lock);
            RewatchAll();
          } catch (eQvException) {
            // Out of memory: the trees are looked through again next time.
          }
          refreshDone.Set();
        }
      }
      if ((waits[1].revents & POLLIN) != 0) {
        try {
          QvArray<uint32_t> fired;
          Drain(fired);
          Dispatch(fired);
        } catch (eQvException) {
          // Out of memory: this batch goes unreported rather than ending the
          // thread; the next change is reported again.
        }
      }
    }
  }

  static void* ThreadMain(void* parameter) {
    static_cast<QvFileSystemWatchState*>(parameter)->Run();
    return nullptr;
  }
};

QvFileSystemWatch::QvFileSystemWatch() : state_(new (std::nothrow) QvFileSystemWatchState) {
  if (state_ == nullptr) throw kQvExceptionNoMemory;
  state_->inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  state_->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

QvFileSystemWatch::~QvFileSystemWatch() {
  Stop();
  // Closing the descriptor ends every folder watch it holds.
  if (state_->inotify >= 0) close(state_->inotify);
  if (state_->wake >= 0) close(state_->wake);
  delete state_;
}

int32_t QvFileSystemWatch::Start() {
  QvFileSystemWatchState& s = *state_;
  if (s.running) return 2;
  if (s.inotify < 0 || s.wake < 0) return -102;
  s.stopRequested.store(false);
  s.threadWaiting.Reset();
  if (pthread_create(&s.thread, nullptr, &QvFileSystemWatchState::ThreadMain, &s) != 0) return -102;
  s.running = true;
  if (s.threadWaiting.Wait(kStartWait)) return 0;
  Stop();
  return -102;
}

int32_t QvFileSystemWatch::Stop() {
  QvFileSystemWatchState& s = *state_;
  if (!s.running) return 0;
  s.stopRequested.store(true);
  s.Poke();
  if (s.OnWatcherThread()) {
    // A delegate that stops its own watcher cannot wait for itself.
    pthread_detach(s.thread);
  } else {
    pthread_join(s.thread, nullptr);
  }
  s.running = false;
  return 0;
}

int32_t QvFileSystemWatch::AddWatch(const QvString& folder, INotifyDelegate* delegate, uint32_t id) {
  QvFileSystemWatchState& s = *state_;
  QvString path(folder);
  QvPath::SetTrailingSeparator(path, false);
  QvLockHold held(s.lock);
  if (s.watches.GetCount() >= kMaxWatches) return -2;
  if (FindWatchByFolder(path) >= 0) return 2;
  const int32_t change = s.inotify >= 0 && !path.IsEmpty() ? s.WatchTree(path, true) : -1;
  if (change < 0) return -102;
  if (!s.watches.Append(Watch{path, change, delegate, id, s.nextSerial++})) {
    s.Prune();
    return -102;
  }
  return 0;
}

int32_t QvFileSystemWatch::RemoveWatch(uint32_t id) {
  QvFileSystemWatchState& s = *state_;
  QvLockHold held(s.lock);
  const int32_t at = FindWatchById(id);
  if (at < 0) return -103;
  const uint32_t serial = s.watches[static_cast<uint32_t>(at)].serial;
  s.watches.RemoveAt(static_cast<uint32_t>(at));
  s.Prune();
  // The thread finds no watch for the serial from now on; a call it began
  // before is waited for, unless this is that call.
  if (!s.OnWatcherThread()) {
    while (s.callingSerial == serial) s.callEnded.Wait(s.lock);
  }
  return 0;
}

int32_t QvFileSystemWatch::FindWatchById(uint32_t id) {
  QvFileSystemWatchState& s = *state_;
  s.lock.Lock();
  int32_t found = -1;
  for (uint32_t i = 0; i < s.watches.GetCount() && found < 0; ++i) {
    if (s.watches[i].id == id) found = static_cast<int32_t>(i);
  }
  s.lock.Unlock();
  return found;
}

int32_t QvFileSystemWatch::FindWatchByFolder(const QvString& folder) {
  QvFileSystemWatchState& s = *state_;
  s.lock.Lock();
  int32_t found = -1;
  for (uint32_t i = 0; i < s.watches.GetCount() && found < 0; ++i) {
    if (s.watches[i].folder.Equals(folder)) found = static_cast<int32_t>(i);
  }
  s.lock.Unlock();
  return found;
}

void QvFileSystemWatch::Refresh() {
  QvFileSystemWatchState& s = *state_;
  if (!s.running || s.OnWatcherThread()) return;
  s.refreshDone.Reset();
  s.threadWaiting.Reset();
  s.refreshRequested.store(true);
  s.Poke();
  s.refreshDone.Wait(kRefreshWait);
  s.threadWaiting.Wait(kRefreshWait);
}
