// QvVarnholtApp: the preset and impulse-response folders, their watch, the
// debounced rescan and the librarian's view of the app.
#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "foundation/qv_file_system.h"
#include "foundation/qv_path.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "plugin/core/base/user_folder.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

namespace {

// Sets up the preset and impulse-response folders and turns changes in them into librarian scans.
// FixFolders must run before WatchFolders, which watches the paths it fixed. A change then travels
// from OnChange on the watcher's thread as a posted event to QueueFolderEvent on the UI thread,
// waits in pendingFolders_ for the timer, and ends in OnFolderTimer. A changed impulse-response
// path skips that wait and is scanned at once. LibrarianHost forwards the librarian's preset calls
// to the plug-in editor.
QvString SpecialFolder(int32_t kind, int32_t scope) {
  QvString folder;
  if (QvFileSystem::GetSpecialFolder(kind, scope, folder) != kQvFileSuccess) folder.Assign("");
  return folder;
}

QvString Join(const QvString& base, std::initializer_list<const char*> parts) {
  QvString path = base;
  for (const char* part : parts) path = QvPath::Combine(path, part);
  return path;
}

bool IsUsableFolder(const QvVariant& value) {
  // The type is tested first, so an absent preference, read as Empty, counts as unusable and gets
  // the default.
  return value.GetType() == kQvVariantString && QvIsUsableUserFolder(value.GetString());
}

}  // namespace

void QvVarnholtApp::FixFolders() {
  const QvString company = GetCompany();
  const QvString product = GetProductName();
  const QvString documents = SpecialFolder(kQvFolderDocuments, 0);
  // Unlike the two folders under the documents folder, this machine-wide one is not created here
  // when it is missing.
  factoryPresetFolder_ = Join(SpecialFolder(kQvFolderAppData, kQvFolderScopeMachine),
                              {company.CStr(), product.CStr(), "Presets"});
  userPresetFolder_ = Join(documents, {company.CStr(), product.CStr(), "Presets"});
  if (!QvFileSystem::DirectoryExists(userPresetFolder_)) QvFileSystem::CreateDirectoryTree(userPresetFolder_);
  const QvString defaultIRs = Join(documents, {company.CStr(), "Ironwake", "Impulse Responses"});
  if (!QvFileSystem::DirectoryExists(defaultIRs)) QvFileSystem::CreateDirectoryTree(defaultIRs);

  QvVariant stored;
  GetPreference(stored, "UserIRPath", QvVariant());
  // A usable stored folder is kept; otherwise the default is saved to the file at once by
  // SetPreference.
  if (!IsUsableFolder(stored)) SetPreference("UserIRPath", QvVariant::FromCString(defaultIRs.CStr()));
  GetPreference(stored, "LastFileDir", QvVariant());
  if (!IsUsableFolder(stored)) SetPreference("LastFileDir", QvVariant::FromCString(userPresetFolder_.CStr()));
}

void QvVarnholtApp::WatchFolders() {
  // A folder that cannot be watched is only not watched.
  watch_.AddWatch(GetUserIRPath(), this, kWatchUserIRs);
  watch_.AddWatch(userPresetFolder_, this, kWatchUserPresets);
  watch_.AddWatch(factoryPresetFolder_, this, kWatchFactoryPresets);
  watch_.Start();
}

bool QvVarnholtApp::OnChange(QvFileSystemWatch::Watch*, uint32_t id) {
  // Only posts: the pending list and the timer belong to the UI thread and must not be touched
  // from here.
  if (id == kWatchUserIRs) {
    PostUIEventCoalesced(QvUIEvent(kQvEventIRFolderChanged, QvVariant()));
  } else if (id == kWatchUserPresets || id == kWatchFactoryPresets) {
    PostUIEventCoalesced(QvUIEvent(kQvEventPresetFolderChanged, QvVariant()));
  }
  return true;
}

void QvVarnholtApp::QueueFolderEvent(int32_t watchId) {
  ZqRootWidget* root = GetRootWidget();
  // The timer runs on the root's ticks, so without a root the change is dropped.
  if (!root) return;
  bool queued = false;
  for (uint32_t i = 0; i < pendingFolders_.GetCount(); ++i) queued = queued || pendingFolders_[i] == watchId;
  if (!queued) pendingFolders_.Append(watchId);
  // Each change restarts the wait, even for an id already queued: changes at 0 and 600 ms lead to
  // one scan, no sooner than 1600 ms.
  folderTimer_.Stop();
  folderTimer_.Start(root);
}

void QvVarnholtApp::OnFolderTimer() {
  // A watched folder deleted and made again is a new folder to the
  // system: the watcher takes it in anew before the scans.
  watch_.Refresh();
  for (uint32_t i = 0; i < pendingFolders_.GetCount(); ++i) {
    if (pendingFolders_[i] == static_cast<int32_t>(kWatchUserIRs)) {
      librarian_->ScanFolder(GetUserIRPath());
    } else {
      librarian_->ScanPresetLibrary();
    }
  }
  // Emptied only after the loop has read it; the next change starts a new round.
  pendingFolders_.RemoveAll();
}

void QvVarnholtApp::HandleUserIRPathChanged() {
  const QvString folder = GetUserIRPath();
  if (librarian_) librarian_->ScanFolder(folder);
  // The old folder's watch goes first because the new one takes the same id.
  watch_.RemoveWatch(kWatchUserIRs);
  watch_.AddWatch(folder, this, kWatchUserIRs);
  // A folder deleted and made again is a new folder to the system: the
  // watcher takes it in anew.
  watch_.Refresh();
}

void QvVarnholtApp::FolderTimer::Start(ZqRootWidget* root) {
  Stop();
  counting_ = false;
  root_ = root;
  root_->RegisterTimerReceiver(this, true);
}

void QvVarnholtApp::FolderTimer::Stop() {
  // root_ doubles as the running flag, so stopping twice, or from the destructor, unregisters only
  // once.
  if (root_) root_->RegisterTimerReceiver(this, false);
  root_ = nullptr;
}

void QvVarnholtApp::FolderTimer::OnTimer(uint32_t now) {
  // Start has no clock value, so the first tick only sets the origin of the wait.
  if (!counting_) {
    counting_ = true;
    startTick_ = now;
    return;
  }
  // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x000002E8 is 256 +
  // 744 = 1000, and the timer fires.
  if (now - startTick_ < kFolderSettleMs) return;
  // Off the root before the scan, which may queue the next round.
  Stop();
  app_->OnFolderTimer();
}

bool QvVarnholtApp::LibrarianHost::PostUIEvent(int32_t code, const QvVariant& payload) {
  return app_->PostUIEvent(QvUIEvent(static_cast<uint32_t>(code), payload));
}

int32_t QvVarnholtApp::LibrarianHost::LoadPreset(const QvString& path) {
  return app_->editor_ ? app_->editor_->LoadPreset(path) : -1;
}

int32_t QvVarnholtApp::LibrarianHost::GetPresetInfo(QvString& path, QvString& name, int32_t& category) {
  // The editor's call fills these too, but the librarian's interface has no place for them, so
  // they are dropped.
  int32_t words[3] = {0, 0, 0};
  return app_->editor_ ? app_->editor_->GetPresetInfo(&path, &name, &category, words) : -1;
}

int32_t QvVarnholtApp::LibrarianHost::SavePreset(const QvString& path, const QvString& name,
                                                 int32_t category) {
  return app_->editor_ ? app_->editor_->SavePreset(path, name, category) : -1;
}
