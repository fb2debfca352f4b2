// QvUpdateManager: the process-wide keeper of update information. Products
// register as components (name, product handle, installed version); a check
// fetches each component's latest releases through the web client on the
// manager's worker thread, stores them in the component's record and tells
// the delegates (the editor windows' applications) when it starts and ends.
// The products ask from the records whether a newer release exists.
//
// Release records come from the service and are not trusted: a record is
// kept only when it is a dictionary with a short text "version" and, where
// present, 32-bit "id" and "release_date_unix".
//
// Shutdown stops the manager and joins its worker, so that nothing runs on
// after the web session closes and the module goes.
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/qv_array.h"
#include "foundation/qv_dictionary.h"
#include "foundation/qv_event.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_read_write_lock.h"
#include "foundation/qv_string.h"
#include "foundation/qv_thread_dispatch_queue.h"
#include "foundation/qv_variant.h"

// Result codes of the manager (a failed service call gives the web client's
// code instead). These numbers mean what they say here, whatever the web
// client's table gives them.
enum eQvUpdateResult : int32_t {
  kQvUpdateOk = 0,
  kQvUpdateNotRunning = 2,
  kQvUpdateNoDelegate = -2000,
  kQvUpdateAlreadyRegistered = -2001,
  kQvUpdateNoWebSession = -2004,
  kQvUpdateWorkerFailed = -2005,
  kQvUpdateNotAnInstaller = -2008,
  kQvUpdateLaunchFailed = -2010,
  kQvUpdateNoDownload = -2014,
};

// Notification names.
extern const char kQvUpdateSyncStarted[];      // "UM_ComponentSync_Started"
extern const char kQvUpdateSyncCompleted[];    // "UM_ComponentSync_Completed"
extern const char kQvUpdateDownloadCompleted[];  // "UM_Download_Completed"
extern const char kQvUpdateComponentUpdateCompleted[];  // "UM_ComponentUpdate_Completed"

// Product handles of the three variants.
constexpr uint32_t kQvProductHandleKesh = 0x7D018014;
constexpr uint32_t kQvProductHandleUlvo = 0x7D018015;
constexpr uint32_t kQvProductHandleVorn = 0x7D018016;

// The longest "version" text a release record may have.
constexpr uint32_t kQvMaxReleaseVersionText = 32;

class IQvUpdateManagerDelegate {
 public:
  virtual ~IQvUpdateManagerDelegate() = default;
  virtual void OnUpdateNotification(const QvString& name, const QvVariant& info, void* context) = 0;
  // Never called by the manager.
  virtual int32_t Reserved() = 0;
  // Never called by the manager.
  virtual void SetPreference(const QvString& key, const QvVariant& value) = 0;
  // The preference's value, or the default.
  virtual QvVariant& GetPreference(QvVariant& out, const QvString& key, const QvVariant& defaultValue) = 0;
};

// The one download the manager keeps track of.
struct QvUpdateDownload {
  int32_t state = 0;  // 0 none, 3 file downloaded
  int32_t type = 0;   // 1 installer
  int32_t subtype = 0;
  uint32_t handle = 0;
  int32_t reserved[2] = {0, 0};
  uint32_t releaseId = 0;
  QvString path;
  bool cancel = false;
  uint32_t bytesDone = 0;
  uint32_t totalBytes = 0;
};

class QvUpdateManager {
 public:
  static QvUpdateManager* GetInstance();

  QvUpdateManager();
  virtual ~QvUpdateManager();
  QvUpdateManager(const QvUpdateManager&) = delete;
  QvUpdateManager& operator=(const QvUpdateManager&) = delete;

  int32_t Start();
  // Not running from here on: running web requests are aborted, components
  // and delegates dropped.
  int32_t Stop();
  // Stop, then the worker stopped and joined (pending checks dropped), and
  // everything cleared; for the module's exit, before the web session closes.
  void Shutdown();
  bool IsRunning() const { return running_.load(); }
  bool IsSyncBusy() const { return syncBusy_.load(); }

  int32_t AddDelegate(IQvUpdateManagerDelegate* delegate);
  void RemoveDelegate(IQvUpdateManagerDelegate* delegate);
  bool HasDelegates();

  int32_t AddComponent(const QvString& name, uint32_t handle, uint32_t version);
  bool HasComponent(uint32_t handle);
  // A copy of the component's record; Empty when none has the handle.
  QvVariant GetComponent(uint32_t handle);
  bool IsComponentInSync(uint32_t handle);

  // 0 once the check is queued (Started sent on this thread, Completed
  // later from the worker); 2, -2000 or -2004 refused without notifying.
  int32_t CheckForUpdates();

  bool IsUpdateAvailable(uint32_t handle);
  bool GetUpdateInfo(uint32_t handle, uint32_t* releaseId, uint32_t* version, uint32_t* releaseTime);
  // The same tests on a record the caller holds.
  static bool IsUpdateAvailableIn(const QvVariant& component);
  static bool GetUpdateInfoIn(const QvVariant& component, uint32_t* releaseId, uint32_t* version,
                              uint32_t* releaseTime);
  // The element with the greatest "qvversion" above 0 (the earlier of
  // equals), or an Empty variant.
  static const QvVariant& FindNewestRelease(const QvVariant& releases);
  // 1 when a is older than b, -1 when newer, 0 when equal.
  static int32_t CompareReleases(const QvVariant& a, const QvVariant& b);
  static QvPackedVersion ParseVersionString(const char* text);
  // Whether a release record from the service may be kept.
  static bool IsUsableRelease(const QvVariant& release);
  static int32_t GetServerProductId(uint32_t handle);
  static QvString GetVariantName(uint32_t handle);
  static bool IsWebSessionOpen();

  // Fills the download record for the release and queues the download job;
  // the file goes into a folder of the manager's own. 0, 2 when not
  // running, -2005 when no worker could start.
  int32_t QueueDownload(uint32_t handle, uint32_t releaseId, int32_t type, int32_t subtype);
  // The running download stops at its next block.
  void CancelDownload();
  QvUpdateDownload GetDownload();
  int32_t LaunchInstaller();
  // The web client's progress callback for downloads; false stops.
  static bool DownloadProgress(uint64_t bytesDone, uint64_t total, void* manager);

 private:
  static void CheckJob(QvUpdateManager* self, uint32_t id, const QvVariant* argument, QvVariant* result);
  static void DownloadJob(QvUpdateManager* self, uint32_t id, const QvVariant* argument, QvVariant* result);
  int32_t SyncComponents(bool force);
  int32_t FetchReleaseList(uint32_t productsId, const QvString& buildString, QvVariant& releases);
  void NotifyDelegates(const QvString& name, const QvVariant& info);
  // Under the component lock: the record's index, or -1.
  int32_t FindComponentIndex(uint32_t handle) const;
  void ResetDownload();
  QvVariant DownloadInfo();
  bool MakeDownloadFolder();
  void RemoveDownloadFolder();

  std::atomic<bool> running_{false};
  std::atomic<bool> syncBusy_{false};
  QvReadWriteLock delegateLock_;
  QvDictionary<IQvUpdateManagerDelegate*, void*> delegates_;
  QvThreadDispatchQueue<QvUpdateManager> worker_{this};
  QvReadWriteLock componentLock_;
  QvArray<QvVariant> components_;
  QvLock downloadLock_;  // guards download_ but for the flag and counts below
  QvUpdateDownload download_;
  std::atomic<bool> downloadCancel_{false};
  std::atomic<uint32_t> downloadDone_{0};
  std::atomic<uint32_t> downloadTotal_{0};
  QvString downloadFolder_;  // made on the first download; under downloadLock_
  std::atomic<int32_t> stopResult_{0};
  QvEvent stopEvent_;
};
