/*
 * Keeps the registered components and delegates, each list behind its own read-write lock, and
 * runs the manager's start and stop. Adding and notifying are refused unless Start has set
 * running_; Stop clears it before it empties both lists. Shutdown goes further and joins the
 * worker before it clears the download state that the jobs use.
 */
#include "app/web/qv_update_manager.h"

#include <mutex>

#include "app/web/rw_web.h"

const char kQvUpdateSyncStarted[] = "UM_ComponentSync_Started";
const char kQvUpdateSyncCompleted[] = "UM_ComponentSync_Completed";
const char kQvUpdateDownloadCompleted[] = "UM_Download_Completed";
const char kQvUpdateComponentUpdateCompleted[] = "UM_ComponentUpdate_Completed";

// The mutex keeps two first callers from making one manager each. The object is not deleted here,
// so the clean-up needs a call to Shutdown.
QvUpdateManager* QvUpdateManager::GetInstance() {
  static std::mutex creation;
  static QvUpdateManager* instance = nullptr;
  std::lock_guard<std::mutex> hold(creation);
  if (instance == nullptr) instance = new QvUpdateManager();
  return instance;
}

QvUpdateManager::QvUpdateManager() {
  ResetDownload();
}

QvUpdateManager::~QvUpdateManager() {
  Shutdown();
}

// Stop emptied both lists, so after a restart components and delegates have to register again.
int32_t QvUpdateManager::Start() {
  running_.store(true);
  ResetDownload();
  return kQvUpdateOk;
}

int32_t QvUpdateManager::Stop() {
  stopResult_.store(-6);
  stopEvent_.Set();
  // Cleared before the abort, so a sync whose fetch is aborted finds the flag down and does not go
  // on to the next component.
  running_.store(false);
  RwWeb::GetInstance()->AbortAllRequests();
  componentLock_.LockWrite();
  components_.RemoveAll();
  componentLock_.UnlockWrite();
  // Waits for a notification in progress, which holds the read lock. One that has passed the
  // running test but not yet locked finds an empty list.
  delegateLock_.LockWrite();
  delegates_.RemoveAll();
  delegateLock_.UnlockWrite();
  return kQvUpdateOk;
}

void QvUpdateManager::Shutdown() {
  Stop();
  // A job may have started a request after the abort above; it ends once
  // aborted again, and the worker's stop waits for it.
  RwWeb::GetInstance()->AbortAllRequests();
  // Joined before the reset and the folder's removal, as a running job still uses the record and
  // the file.
  worker_.Stop();
  // A check dropped from the queue never reaches the line in CheckJob that clears this.
  syncBusy_.store(false);
  ResetDownload();
  RemoveDownloadFolder();
}

int32_t QvUpdateManager::AddDelegate(IQvUpdateManagerDelegate* delegate) {
  if (!running_.load()) return kQvUpdateNotRunning;
  delegateLock_.LockWrite();
  // The lock has no scoped holder here, so an exception has to release it by hand or later callers
  // would block.
  try {
    delegates_.FindOrAdd(delegate, nullptr);
  } catch (...) {
    delegateLock_.UnlockWrite();
    throw;
  }
  delegateLock_.UnlockWrite();
  return kQvUpdateOk;
}

// Works when stopped too. The write lock waits out a notification in progress, so the delegate is
// no longer being called once this returns.
void QvUpdateManager::RemoveDelegate(IQvUpdateManagerDelegate* delegate) {
  delegateLock_.LockWrite();
  delegates_.Remove(delegate);
  delegateLock_.UnlockWrite();
}

bool QvUpdateManager::HasDelegates() {
  delegateLock_.LockRead();
  const bool any = !delegates_.IsEmpty();
  delegateLock_.UnlockRead();
  return any;
}

void QvUpdateManager::NotifyDelegates(const QvString& name, const QvVariant& info) {
  if (!running_.load()) return;
  // Held through the calls, so that no delegate can be removed while it is being notified.
  delegateLock_.LockRead();
  for (auto* node = delegates_.First(); node != nullptr; node = delegates_.Next(node)) {
    node->key->OnUpdateNotification(name, info, node->value);
  }
  delegateLock_.UnlockRead();
}

// The index holds only as long as the lock does; SyncComponents looks it up again after each fetch
// for that reason.
int32_t QvUpdateManager::FindComponentIndex(uint32_t handle) const {
  for (uint32_t i = 0; i < components_.GetCount(); ++i) {
    if (components_[i].MemberConst("handle").ToUInt32() == handle) return static_cast<int32_t>(i);
  }
  return -1;
}

bool QvUpdateManager::HasComponent(uint32_t handle) {
  componentLock_.LockRead();
  const bool found = FindComponentIndex(handle) >= 0;
  componentLock_.UnlockRead();
  return found;
}

QvVariant QvUpdateManager::GetComponent(uint32_t handle) {
  componentLock_.LockRead();
  const int32_t index = FindComponentIndex(handle);
  QvVariant copy;
  if (index >= 0) copy = components_[static_cast<uint32_t>(index)];
  componentLock_.UnlockRead();
  return copy;
}

int32_t QvUpdateManager::AddComponent(const QvString& name, uint32_t handle, uint32_t version) {
  if (!running_.load()) return kQvUpdateNotRunning;
  QvVariant record;
  record.MakeDictionary();
  record.Member("name") = QvVariant::FromCString(name.CStr());
  record.Member("handle") = QvVariant(handle);
  // Until a check succeeds, this makes GetUpdateInfoIn report no update.
  record.Member("inSync") = QvVariant(false);
  // Held across the test and the lookup, so the delegate asked is still
  // registered when it is asked.
  delegateLock_.LockRead();
  if (delegates_.IsEmpty()) {
    delegateLock_.UnlockRead();
    return kQvUpdateNoDelegate;
  }
  // Only the first delegate is asked for the forced version.
  IQvUpdateManagerDelegate* first = delegates_.First()->key;
  QvVariant forcing;
  QvVariant forcedVersion;
  try {
    first->GetPreference(forcing, "ForcingAppUpdate", QvVariant(false));
    first->GetPreference(forcedVersion, "ForcedAppVersion", QvVariant(uint32_t{0}));
  } catch (...) {
    delegateLock_.UnlockRead();
    throw;
  }
  delegateLock_.UnlockRead();
  // The forced version stands in for the installed one: with forcing on and a forced version of 0,
  // any release rated above 0 counts as newer.
  record.Member("version") = QvVariant(forcing.ToBool() ? forcedVersion.ToUInt32() : version);

  componentLock_.LockWrite();
  // Tested where it is appended, so two windows registering at once keep one record.
  const bool known = FindComponentIndex(handle) >= 0;
  const bool added = !known && components_.Append(record);
  componentLock_.UnlockWrite();
  // Reported after the unlock, so neither the return nor the throw leaves the lock held.
  if (known) return kQvUpdateAlreadyRegistered;
  if (!added) throw kQvExceptionNoMemory;
  return kQvUpdateOk;
}

bool QvUpdateManager::IsComponentInSync(uint32_t handle) {
  componentLock_.LockRead();
  const int32_t index = FindComponentIndex(handle);
  // An unknown handle counts as in sync.
  const bool inSync = index < 0 || components_[static_cast<uint32_t>(index)].MemberConst("inSync").ToBool();
  componentLock_.UnlockRead();
  return inSync;
}

bool QvUpdateManager::IsUpdateAvailable(uint32_t handle) {
  return GetUpdateInfo(handle, nullptr, nullptr, nullptr);
}

bool QvUpdateManager::GetUpdateInfo(uint32_t handle, uint32_t* releaseId, uint32_t* version,
                                    uint32_t* releaseTime) {
  componentLock_.LockRead();
  const int32_t index = FindComponentIndex(handle);
  static const QvVariant kNone;
  // An unknown handle goes on with an Empty record, which ends in false and zeroed outputs.
  const QvVariant& record = index >= 0 ? components_[static_cast<uint32_t>(index)] : kNone;
  // Evaluated before the unlock, because record refers into the list.
  const bool newer = GetUpdateInfoIn(record, releaseId, version, releaseTime);
  componentLock_.UnlockRead();
  return newer;
}

bool QvUpdateManager::IsWebSessionOpen() {
  RwWeb::GetInstance();
  return RwWeb::GetSessionCount() >= 1;
}
