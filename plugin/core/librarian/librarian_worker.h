// QvVarnholtLibrarianWorker: keeps the editor's picture of the preset library
// and of the user impulse-response folder, and loads, saves and renames
// presets for it. One lives in each editor's application object.
//
// Folder scans run on the worker's own serial queue and end as FileNode
// trees that the views take and later release. Load, save and rename run at
// once on the caller's thread. The start and end of every operation go to
// the application as UI events: event 3 with the operation dictionary,
// event 5 with the result dictionary (the operation dictionary plus
// "result", and "time" for a scan).
//
// Every call but the queued handlers comes from the editor's UI thread.
#pragma once

#include <cstdint>

#include "foundation/qv_array.h"
#include "foundation/qv_semaphore.h"
#include "foundation/qv_string.h"
#include "foundation/qv_thread_dispatch_queue.h"
#include "foundation/qv_variant.h"
#include "plugin/core/librarian/librarian_extensions.h"
#include "plugin/core/librarian/librarian_file_node.h"
#include "plugin/core/librarian/librarian_host.h"

// Operation codes, the "operation" of each dictionary.
constexpr int32_t kQvLibrarianRenamePreset = 3;
constexpr int32_t kQvLibrarianSavePreset = 4;
constexpr int32_t kQvLibrarianLoadPreset = 5;
constexpr int32_t kQvLibrarianScanFolder = 7;
constexpr int32_t kQvLibrarianScanPresetLibrary = 8;

// The "result" of an operation whose handler finished while the worker was
// being destroyed.
constexpr int32_t kQvLibrarianStopped = -6;

// Final: the queue calls this object's overrides until the stop in the
// destructor returns, so no derived part may be destroyed before it.
class QvVarnholtLibrarianWorker final : public QvThreadDispatchQueueDelegate {
 public:
  // Starts no thread; the first scan request does.
  QvVarnholtLibrarianWorker(IQvLibrarianHost* app, const QvLibrarianExtensions& extensions);
  // Discards pending scans, lets a running one finish, and deletes every
  // tree still held.
  ~QvVarnholtLibrarianWorker() override;
  QvVarnholtLibrarianWorker(const QvVarnholtLibrarianWorker&) = delete;
  QvVarnholtLibrarianWorker& operator=(const QvVarnholtLibrarianWorker&) = delete;

  // Both preset folders: the user's (the operation's "path") and the
  // factory's. Dropped while a preset scan is queued or running.
  void ScanPresetLibrary();
  // One impulse-response folder. Dropped while such a scan is queued or
  // running.
  void ScanFolder(const QvString& path);

  // out becomes [factory root, user root] of the scan finished since the
  // last take, or two nulls; the views hold them until ReleaseScanResults,
  // which they call before taking again. Waits for a running scan.
  QvArray<FileNode*>& TakeScanResults(QvArray<FileNode*>& out);
  void ReleaseScanResults();
  // The same for the impulse-response tree; null when nothing new.
  FileNode* TakeIRScanResult();
  // The same without waiting, for the UI thread: false, with nothing
  // changed, while a scan holds the results. Otherwise the tree handed out
  // before is deleted (the caller must hold no pointer into it any more)
  // and *taken becomes the newest tree, or null when nothing is new.
  bool TryTakeIRScanResult(FileNode** taken);
  void ReleaseIRScanResult();
  // The millisecond timer at the end of the latest impulse-response scan;
  // 0 at once while one is queued or running.
  uint32_t GetIRScanTime();

  void LoadPreset(const QvString& file);
  // An empty file or name is taken from the current preset.
  void SavePreset(const QvString& file, const QvString& name, int32_t index);
  // Saves the current preset, whose file is file, as name (without
  // extension) in the same folder with the same extension, then deletes
  // file. A name that is not a single file name, or a new file that exists
  // already, is refused with -4 and touches nothing.
  void RenamePreset(const QvString& file, const QvString& name);

  void WillDispatch(uint32_t id, const QvVariant* argument) override;
  void DidDispatchWhileStopping(uint32_t id, const QvVariant* argument) override;
  void DidDispatch(uint32_t id, const QvVariant* argument, const QvVariant* result) override;

 private:
  typedef QvThreadDispatchQueue<QvVarnholtLibrarianWorker> Queue;
  // Lets tests see the queue's stop under way.
  friend class QvLibrarianWorkerTestPeer;

  static void RunPresetLibraryScan(QvVarnholtLibrarianWorker* self, uint32_t id, const QvVariant* argument,
                                   QvVariant* result);
  static void RunFolderScan(QvVarnholtLibrarianWorker* self, uint32_t id, const QvVariant* argument,
                            QvVariant* result);
  // Takes guard without waiting and queues the scan; on either failure
  // nothing is posted and the guard is left as it was.
  void RequestScan(QvSemaphore& guard, Queue::Function handler, int32_t operation, const QvString& path);
  // A root built from folder; null when it cannot be made.
  FileNode* BuildTree(const QvString& folder, int32_t kind);
  int32_t Rename(const QvString& oldPath, const QvString& name);

  IQvLibrarianHost* app_;  // not owned
  QvLibrarianExtensions extensions_;
  Queue queue_;

  // Each guard is taken by a scan request and given back by its handler on
  // the worker, so it must be a semaphore rather than a lock bound to its
  // owner. The trees and times below it are touched only while it is held.
  QvSemaphore irScanGuard_;
  FileNode* irTreeHandedOut_ = nullptr;
  FileNode* irTreeLatest_ = nullptr;
  uint32_t irScanTime_ = 0;

  QvSemaphore presetScanGuard_;
  FileNode* presetTreesHandedOut_[2] = {nullptr, nullptr};  // factory, user
  FileNode* presetTreesLatest_[2] = {nullptr, nullptr};
  uint32_t presetScanTime_ = 0;
};
