#include "app/web/qv_update_manager.h"
#include "app/web/rw_web.h"

int32_t QvUpdateManager::CheckForUpdates() {
  if (!running_.load()) return kQvUpdateNotRunning;
  if (!HasDelegates()) return kQvUpdateNoDelegate;
  if (!IsWebSessionOpen()) return kQvUpdateNoWebSession;
  syncBusy_.store(true);
  QvVariant started;
  started.MakeDictionary();
  NotifyDelegates(kQvUpdateSyncStarted, started);
  QvVariant argument;
  argument.MakeArray();
  argument.GetArray()->Append(QvVariant(true));
  if (worker_.Post(CheckJob, argument, 0, nullptr)) return kQvUpdateOk;
  // No worker: the check ends here, so the Started just sent gets its
  // Completed and later checks are not taken for a running one.
  syncBusy_.store(false);
  QvVariant completed;
  completed.MakeDictionary();
  completed.Member("result") = QvVariant(int32_t{kQvUpdateWorkerFailed});
  NotifyDelegates(kQvUpdateSyncCompleted, completed);
  return kQvUpdateWorkerFailed;
}

void QvUpdateManager::CheckJob(QvUpdateManager* self, uint32_t, const QvVariant* argument, QvVariant*) {
  const int32_t code = self->SyncComponents(argument->ElementAtConst(0).ToBool());
  self->syncBusy_.store(false);
  QvVariant info;
  info.MakeDictionary();
  info.Member("result") = QvVariant(code < 0 ? code : int32_t{0});
  self->NotifyDelegates(kQvUpdateSyncCompleted, info);
}

int32_t QvUpdateManager::SyncComponents(bool force) {
  int32_t code = 0;
  componentLock_.LockRead();
  // The length is read again after each record: the list may change while
  // the lock is let go for the fetch.
  // A stop empties the list as well; looking at the flag too leaves only a
  // moment in which a fetch can start after the stop aborted the others.
  for (uint32_t i = 0; i < components_.GetCount() && running_.load(); ++i) {
    const QvVariant& record = components_[i];
    if (!force && record.MemberConst("inSync").ToBool()) continue;
    const uint32_t handle = record.MemberConst("handle").ToUInt32();
    componentLock_.UnlockRead();

    QvVariant releases;
    releases.MakeArray();
    code = FetchReleaseList(static_cast<uint32_t>(GetServerProductId(handle)), "", releases);

    componentLock_.LockWrite();
    const int32_t index = FindComponentIndex(handle);
    if (index >= 0) {
      QvVariant& found = components_[static_cast<uint32_t>(index)];
      found.Member("inSync") = QvVariant(code >= 0);
      if (code < 0) releases.MakeArray();
      found.Member("releases") = releases;
    }
    componentLock_.UnlockWrite();
    componentLock_.LockRead();
  }
  componentLock_.UnlockRead();
  return code;
}

int32_t QvUpdateManager::FetchReleaseList(uint32_t productsId, const QvString& buildString, QvVariant& releases) {
  RwWeb* web = RwWeb::GetInstance();
  QvVariant fetched;
  if (!web->ListReleases(productsId, buildString, "eng", fetched)) {
    const int32_t code = web->GetLastErrorCode();
    return code < 0 ? code : kQvUpdateWorkerFailed;
  }
  releases.MakeArray();
  for (uint32_t i = 0; i < fetched.GetCount(); ++i) {
    QvVariant release(fetched.ElementAtConst(i));
    if (!IsUsableRelease(release)) continue;
    release.Member("qvversion") = QvVariant(ParseVersionString(release.MemberConst("version").GetString().CStr()));
    releases.GetArray()->Append(release);
  }
  return kQvUpdateOk;
}
