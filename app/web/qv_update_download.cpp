/*
 * Carries the manager's single download from request to end. Queueing resets the record, makes an
 * empty file in a private folder and posts a job; on the worker, the job has the web client fetch
 * the release, marks or clears the record and tells the delegates. The record lies under
 * downloadLock_, while the cancel flag and byte counts are atomics that progress and cancelling
 * reach without the lock.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/web/qv_update_manager.h"
#include "app/web/rw_web.h"

// Takes downloadLock_ itself, so callers let go of it first. A cancel left set would stop the next
// download at its first progress call. The folder stays for reuse.
void QvUpdateManager::ResetDownload() {
  QvLockHold hold(downloadLock_);
  download_ = QvUpdateDownload();
  downloadCancel_.store(false);
  downloadDone_.store(0);
  downloadTotal_.store(0);
}

QvUpdateDownload QvUpdateManager::GetDownload() {
  QvLockHold hold(downloadLock_);
  QvUpdateDownload copy = download_;
  // The live values are in the atomics; the record's own three fields are filled only in this
  // copy.
  copy.cancel = downloadCancel_.load();
  copy.bytesDone = downloadDone_.load();
  copy.totalBytes = downloadTotal_.load();
  return copy;
}

void QvUpdateManager::CancelDownload() {
  downloadCancel_.store(true);
}

bool QvUpdateManager::DownloadProgress(uint64_t bytesDone, uint64_t total, void* manager) {
  auto* self = static_cast<QvUpdateManager*>(manager);
  self->downloadDone_.store(static_cast<uint32_t>(bytesDone));
  self->downloadTotal_.store(static_cast<uint32_t>(total));
  // Stopping the manager ends a download just as a cancel does.
  return !self->downloadCancel_.load() && self->running_.load();
}

QvVariant QvUpdateManager::DownloadInfo() {
  QvLockHold hold(downloadLock_);
  QvVariant info;
  info.MakeDictionary();
  info.Member("type") = QvVariant(download_.type);
  info.Member("subtype") = QvVariant(download_.subtype);
  info.Member("handle") = QvVariant(download_.handle);
  info.Member("release") = QvVariant(download_.releaseId);
  return info;
}

// Under downloadLock_. A folder only this user can enter, so no one else can
// place or swap a file where the download goes.
bool QvUpdateManager::MakeDownloadFolder() {
  if (!downloadFolder_.IsEmpty()) return true;
  const char* base = std::getenv("TMPDIR");
  // Only an absolute TMPDIR counts, as a relative one would depend on the working directory.
  std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/ironwake-update-XXXXXX";
  // mkdtemp writes the final name over the X's, so pattern names the real folder afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) return false;
  downloadFolder_ = pattern.c_str();
  return true;
}

void QvUpdateManager::RemoveDownloadFolder() {
  QvLockHold hold(downloadLock_);
  if (downloadFolder_.IsEmpty()) return;
  // Only files of the manager's own lie there, no folders.
  if (DIR* folder = ::opendir(downloadFolder_.CStr())) {
    while (dirent* entry = ::readdir(folder)) {
      if (entry->d_name[0] == '.') continue;
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
  }
  ::rmdir(downloadFolder_.CStr());
  // Forgotten even if rmdir failed, so the next download makes a new folder.
  downloadFolder_ = "";
}

int32_t QvUpdateManager::QueueDownload(uint32_t handle, uint32_t releaseId, int32_t type, int32_t subtype) {
  if (!running_.load()) return kQvUpdateNotRunning;
  ResetDownload();
  {
    QvLockHold hold(downloadLock_);
    if (!MakeDownloadFolder()) return kQvUpdateWorkerFailed;
    QvString path;
    path.Format("%s/release-%u.bin", downloadFolder_.CStr(), releaseId);
    // A fresh file of this user's: one left from an earlier download goes first.
    ::unlink(path.CStr());
    // O_EXCL makes the open fail if anything has the name again after the unlink.
    const int fd = ::open(path.CStr(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return kQvUpdateWorkerFailed;
    ::close(fd);
    download_.type = type;
    download_.subtype = subtype;
    download_.handle = handle;
    download_.releaseId = releaseId;
    download_.path = path;
  }
  // Posted only once the record is complete, because the job reads the release id and path from
  // it.
  if (worker_.Post(DownloadJob, QvVariant(), 0, nullptr)) return kQvUpdateOk;
  ResetDownload();
  return kQvUpdateWorkerFailed;
}

void QvUpdateManager::DownloadJob(QvUpdateManager* self, uint32_t, const QvVariant*, QvVariant*) {
  // Taken before the transfer, since a failure clears the record and the delegates still need its
  // handle and release.
  QvVariant info = self->DownloadInfo();
  uint32_t releaseId = 0;
  QvString path;
  {
    QvLockHold hold(self->downloadLock_);
    releaseId = self->download_.releaseId;
    path = self->download_.path;
  }
  RwWeb* web = RwWeb::GetInstance();
  int32_t result = kQvUpdateOk;
  if (web->GetRelease(releaseId, path, self, DownloadProgress)) {
    QvLockHold hold(self->downloadLock_);
    self->download_.state = 3;
  } else {
    result = web->GetLastErrorCode();
    self->ResetDownload();
  }
  info.Member("result") = QvVariant(result);
  self->NotifyDelegates(kQvUpdateDownloadCompleted, info);
}

int32_t QvUpdateManager::LaunchInstaller() {
  const QvUpdateDownload download = GetDownload();
  QvVariant info = DownloadInfo();
  struct stat file {};
  int32_t result = kQvUpdateLaunchFailed;
  // A missing download is reported ahead of a wrong type: type 2 with no file gives -2014, not
  // -2008.
  if (download.state != 3 || download.path.IsEmpty() || ::stat(download.path.CStr(), &file) != 0) {
    result = kQvUpdateNoDownload;
  } else if (download.type != 1) {
    result = kQvUpdateNotAnInstaller;
  }
  // Nothing downloaded is ever run here: an installer has no way to start
  // on this system, so a checked one still fails to launch.
  info.Member("result") = QvVariant(result);
  NotifyDelegates(kQvUpdateComponentUpdateCompleted, info);
  // The record is used up whatever the result, so a second call finds state 0 and gives
  // kQvUpdateNoDownload.
  ResetDownload();
  return result;
}
