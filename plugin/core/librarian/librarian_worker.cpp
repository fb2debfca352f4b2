#include "plugin/core/librarian/librarian_worker.h"

#include <new>

#include "foundation/qv_file_system.h"
#include "foundation/qv_path.h"
#include "foundation/qv_tick_count.h"
#include "plugin/core/base/core_result.h"

namespace {

// The longest extension a rename carries over to the new file.
constexpr uint32_t kRenameExtensionLimit = 6;
// The category a renamed preset is saved under.
constexpr int32_t kRenamedCategory = 2;

QvVariant Operation(int32_t code) {
  QvVariant operation;
  operation.MakeDictionary();
  operation.Member("operation") = QvVariant(code);
  return operation;
}

QvVariant Text(const QvString& text) {
  return QvVariant::FromCString(text.CStr());
}

QvString Trimmed(const QvString& text) {
  QvString copy;
  copy.Assign(text.CStr());
  copy.Trim();
  return copy;
}

// A scan's result dictionary. A scan always succeeds: a folder that
// cannot be listed is a root without children.
void Answer(const QvVariant& operation, uint32_t time, QvVariant* result) {
  result->Assign(operation);
  result->Member("time") = QvVariant(time);
  result->Member("result") = QvVariant(int32_t{0});
}

void DeleteTree(FileNode*& tree) {
  delete tree;
  tree = nullptr;
}

}  // namespace

QvVarnholtLibrarianWorker::QvVarnholtLibrarianWorker(IQvLibrarianHost* app,
                                                     const QvLibrarianExtensions& extensions)
    : app_(app), extensions_(extensions), queue_(this) {
  // A guard that cannot be made is never free: scans of its kind are
  // dropped, and takes and releases of its kind do nothing.
  irScanGuard_.Create();
  presetScanGuard_.Create();
}

QvVarnholtLibrarianWorker::~QvVarnholtLibrarianWorker() {
  queue_.Stop();
  DeleteTree(irTreeHandedOut_);
  DeleteTree(irTreeLatest_);
  for (int i = 0; i < 2; ++i) {
    DeleteTree(presetTreesHandedOut_[i]);
    DeleteTree(presetTreesLatest_[i]);
  }
}

void QvVarnholtLibrarianWorker::ScanPresetLibrary() {
  RequestScan(presetScanGuard_, RunPresetLibraryScan, kQvLibrarianScanPresetLibrary,
              app_->GetUserPresetFolder());
}

void QvVarnholtLibrarianWorker::ScanFolder(const QvString& path) {
  RequestScan(irScanGuard_, RunFolderScan, kQvLibrarianScanFolder, path);
}

void QvVarnholtLibrarianWorker::RequestScan(QvSemaphore& guard, Queue::Function handler, int32_t operation,
                                            const QvString& path) {
  // Taken: a scan of this kind is already queued or running.
  if (!guard.Wait(0)) return;
  bool queued = false;
  try {
    QvVariant argument = Operation(operation);
    argument.Member("path") = Text(path);
    queued = queue_.Post(handler, argument, static_cast<uint32_t>(operation), this);
  } catch (...) {
    guard.Release();
    throw;
  }
  // Without a worker thread the handler that would give the guard back
  // never runs.
  if (!queued) guard.Release();
}

FileNode* QvVarnholtLibrarianWorker::BuildTree(const QvString& folder, int32_t kind) {
  FileNode* root = new (std::nothrow) FileNode(folder, kind);
  if (root == nullptr) return nullptr;
  try {
    root->Build(extensions_);
  } catch (...) {
    // Out of memory part way: what was listed so far is kept.
  }
  return root;
}

void QvVarnholtLibrarianWorker::RunPresetLibraryScan(QvVarnholtLibrarianWorker* self, uint32_t,
                                                     const QvVariant* argument, QvVariant* result) {
  // The guard came with the request, so the latest trees are this
  // handler's until it gives the guard back; nothing may escape before.
  try {
    for (FileNode*& tree : self->presetTreesLatest_) DeleteTree(tree);
    self->presetTreesLatest_[0] = self->BuildTree(self->app_->GetFactoryPresetFolder(), kQvLibraryPresets);
    self->presetTreesLatest_[1] =
        self->BuildTree(argument->MemberConst("path").GetString(), kQvLibraryPresets);
  } catch (...) {
    // Out of memory: the trees made so far are published.
  }
  const uint32_t time = QvGetTickCount();
  self->presetScanTime_ = time;
  self->presetScanGuard_.Release();
  Answer(*argument, time, result);
}

void QvVarnholtLibrarianWorker::RunFolderScan(QvVarnholtLibrarianWorker* self, uint32_t,
                                              const QvVariant* argument, QvVariant* result) {
  try {
    DeleteTree(self->irTreeLatest_);
    self->irTreeLatest_ =
        self->BuildTree(argument->MemberConst("path").GetString(), kQvLibraryImpulseResponses);
  } catch (...) {
  }
  const uint32_t time = QvGetTickCount();
  self->irScanTime_ = time;
  self->irScanGuard_.Release();
  Answer(*argument, time, result);
}

QvArray<FileNode*>& QvVarnholtLibrarianWorker::TakeScanResults(QvArray<FileNode*>& out) {
  out.RemoveAll();
  FileNode* taken[2] = {nullptr, nullptr};
  if (presetScanGuard_.Wait(-1)) {
    for (int i = 0; i < 2; ++i) {
      presetTreesHandedOut_[i] = presetTreesLatest_[i];
      presetTreesLatest_[i] = nullptr;
      taken[i] = presetTreesHandedOut_[i];
    }
    presetScanGuard_.Release();
  }
  out.Append(taken[0]);
  out.Append(taken[1]);
  return out;
}

void QvVarnholtLibrarianWorker::ReleaseScanResults() {
  if (!presetScanGuard_.Wait(-1)) return;
  for (FileNode*& tree : presetTreesHandedOut_) DeleteTree(tree);
  presetScanGuard_.Release();
}

FileNode* QvVarnholtLibrarianWorker::TakeIRScanResult() {
  if (!irScanGuard_.Wait(-1)) return nullptr;
  irTreeHandedOut_ = irTreeLatest_;
  irTreeLatest_ = nullptr;
  FileNode* taken = irTreeHandedOut_;
  irScanGuard_.Release();
  return taken;
}

bool QvVarnholtLibrarianWorker::TryTakeIRScanResult(FileNode** taken) {
  if (!irScanGuard_.Wait(0)) return false;
  DeleteTree(irTreeHandedOut_);
  irTreeHandedOut_ = irTreeLatest_;
  irTreeLatest_ = nullptr;
  *taken = irTreeHandedOut_;
  irScanGuard_.Release();
  return true;
}

void QvVarnholtLibrarianWorker::ReleaseIRScanResult() {
  if (!irScanGuard_.Wait(-1)) return;
  DeleteTree(irTreeHandedOut_);
  irScanGuard_.Release();
}

uint32_t QvVarnholtLibrarianWorker::GetIRScanTime() {
  if (!irScanGuard_.Wait(0)) return 0;
  const uint32_t time = irScanTime_;
  irScanGuard_.Release();
  return time;
}

void QvVarnholtLibrarianWorker::LoadPreset(const QvString& file) {
  QvVariant operation = Operation(kQvLibrarianLoadPreset);
  operation.Member("file") = Text(file);
  WillDispatch(kQvLibrarianLoadPreset, &operation);
  QvVariant result(operation);
  result.Member("result") = QvVariant(app_->LoadPreset(file));
  DidDispatch(kQvLibrarianLoadPreset, &operation, &result);
}

void QvVarnholtLibrarianWorker::SavePreset(const QvString& file, const QvString& name, int32_t index) {
  QvString path(file);
  QvString title(name);
  if (path.IsEmpty() || title.IsEmpty()) {
    QvString currentPath;
    QvString currentName;
    int32_t currentCategory = 0;
    app_->GetPresetInfo(currentPath, currentName, currentCategory);
    if (path.IsEmpty()) path = currentPath;
    if (title.IsEmpty()) title = currentName;
  }
  QvVariant operation = Operation(kQvLibrarianSavePreset);
  operation.Member("file") = Text(path);
  operation.Member("name") = Text(title);
  operation.Member("index") = QvVariant(index);

  QvVariant result(operation);
  const int32_t code =
      app_->SavePreset(Trimmed(operation.MemberConst("file").GetString()),
                       operation.MemberConst("name").GetString(), operation.MemberConst("index").ToInt32());
  result.Member("result") = QvVariant(code);
  DidDispatch(kQvLibrarianSavePreset, &operation, &result);
}

void QvVarnholtLibrarianWorker::RenamePreset(const QvString& file, const QvString& name) {
  QvVariant operation = Operation(kQvLibrarianRenamePreset);
  operation.Member("file") = Text(file);
  operation.Member("name") = Text(name);
  QvVariant result(operation);
  result.Member("result") = QvVariant(Rename(Trimmed(file), name));
  DidDispatch(kQvLibrarianRenamePreset, &operation, &result);
}

int32_t QvVarnholtLibrarianWorker::Rename(const QvString& oldPath, const QvString& name) {
  if (oldPath.IsEmpty() || !QvPath::IsSafeName(name)) return QvCoreResult::kBadArgument;
  QvString base;
  QvString extension;
  QvPath::SplitExtension(oldPath, base, extension, kRenameExtensionLimit);
  QvString fileName(name);
  fileName.Append(".");
  fileName.AppendString(extension);
  QvString newPath;
  if (!QvPath::CombineChecked(QvPath::GetDirectory(oldPath), fileName, newPath))
    return QvCoreResult::kBadArgument;
  // Saving over an existing file would lose it, and when it is the old file
  // the delete below would lose the preset itself.
  if (newPath.Equals(oldPath) || QvFileSystem::FileExists(newPath) || QvFileSystem::DirectoryExists(newPath))
    return QvCoreResult::kBadArgument;

  const int32_t saved = app_->SavePreset(newPath, name, kRenamedCategory);
  if (saved < 0) {
    // Nothing was at the new path before, so whatever the failed save left
    // there is its own.
    if (QvFileSystem::FileExists(newPath)) QvFileSystem::DeleteFile(newPath);
    return saved;
  }
  if (QvFileSystem::FileExists(oldPath)) {
    const eQvFileError deleted = QvFileSystem::DeleteFile(oldPath);
    if (deleted != kQvFileSuccess) return deleted;
  }
  return saved;
}

void QvVarnholtLibrarianWorker::WillDispatch(uint32_t, const QvVariant* argument) {
  // A refused event is dropped: the application is no longer running.
  app_->PostUIEvent(kQvLibrarianEventStarted, *argument);
}

void QvVarnholtLibrarianWorker::DidDispatchWhileStopping(uint32_t, const QvVariant* argument) {
  QvVariant result(*argument);
  result.Member("result") = QvVariant(kQvLibrarianStopped);
  app_->PostUIEvent(kQvLibrarianEventFinished, result);
}

void QvVarnholtLibrarianWorker::DidDispatch(uint32_t, const QvVariant*, const QvVariant* result) {
  app_->PostUIEvent(kQvLibrarianEventFinished, *result);
}
