// QvFileSystemWatch: tells its owner when files or folders are created,
// deleted or renamed anywhere below a set of watched folders. Rewriting a
// file's contents is not reported. One watcher thread waits for the
// system's change notifications of every watch at once and calls each
// watch's delegate on that thread; the delegate learns which watch fired,
// never which file.
//
// A delegate is called at most once per watch for each batch of changes the
// thread takes in, and never for a watch after RemoveWatch has returned. It
// should hand the news to its own thread and return quickly; it must not
// call Start, Stop, AddWatch, RemoveWatch or Refresh.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

struct QvFileSystemWatchState;

class QvFileSystemWatch {
 public:
  class INotifyDelegate;

  struct Watch {
    QvString folder;            // without a trailing separator
    int32_t change;             // the folder's own notification descriptor
    INotifyDelegate* delegate;  // not owned
    uint32_t id;                // the owner's number; need not be unique
    uint32_t serial;            // tells watches apart, also across a remove and re-add
  };

  class INotifyDelegate {
   public:
    virtual ~INotifyDelegate() = default;
    // Called on the watcher thread with a copy of the watch; the result is
    // not used.
    virtual bool OnChange(Watch* watch, uint32_t id) = 0;
  };

  // Owners size their watch lists by this limit (64 native wait slots less
  // the watcher's own two, on the platform the interface was first built
  // for), so it is kept here too.
  static constexpr uint32_t kMaxWatches = 62;

  QvFileSystemWatch();
  virtual ~QvFileSystemWatch();
  QvFileSystemWatch(const QvFileSystemWatch&) = delete;
  QvFileSystemWatch& operator=(const QvFileSystemWatch&) = delete;

  // -> 0 started; 2 already running; -102 the thread could not be started
  // or did not report ready within 5000 ms
  int32_t Start();
  // Ends the thread (it is asked to end, never killed). -> 0
  int32_t Stop();
  // -> 0 added; 2 the folder (compared byte for byte, a trailing separator
  // dropped) is watched already; -2 kMaxWatches exist; -102 the system
  // refused to watch the folder
  int32_t AddWatch(const QvString& folder, INotifyDelegate* delegate, uint32_t id);
  // Removes the first watch with the id, waiting for a call to its delegate
  // that is under way. -> 0 removed; -103 no watch has that id
  int32_t RemoveWatch(uint32_t id);
  // -> position of the first watch with the id, or -1
  int32_t FindWatchById(uint32_t id);
  // -> position of the watch whose folder has the same bytes, or -1
  int32_t FindWatchByFolder(const QvString& folder);
  // Makes a running thread look through every watched tree again (so it
  // watches any sub-folder it has not seen yet) and waits up to 2000 ms for
  // it to be done.
  void Refresh();

 private:
  QvFileSystemWatchState* state_;
};
