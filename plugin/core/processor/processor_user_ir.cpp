// The user's own impulse responses: the folder they live in (from the
// preferences, else under the user's documents), the paths presets and the
// editor name them by, and their loading into mixer channels 1 and 2.
#include <cstring>

#include "foundation/qv_file_system.h"
#include "foundation/qv_path.h"
#include "foundation/qv_preferences.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/base/user_folder.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"

namespace {

constexpr uint32_t kSelector[2] = {0x600, 0x700};

// A stored relative path that names no place of its own: from the root
// ("/", and "\\server" once stored separators are read), or from a drive.
bool IsRooted(const char* path) {
  if (path[0] == '/') return true;
  return ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':';
}

// folder joined with every component of relative, each one checked as a
// name of its own (no "..", no ".", none empty). -> false for any other.
bool JoinComponents(const QvString& folder, const QvString& relative, QvString& out) {
  const char* text = relative.CStr();
  QvString joined(folder);
  const char* start = text;
  for (const char* at = text;; ++at) {
    if (*at != '/' && *at != 0) continue;
    const uint32_t length = static_cast<uint32_t>(at - start);
    QvString name(start);
    name.Truncate(length);
    QvString next;
    if (!QvPath::CombineChecked(joined, name, next)) return false;
    joined = next;
    if (*at == 0) break;
    start = at + 1;
  }
  out = joined;
  return true;
}

// Whether path lies inside folder once both are resolved. A path that does
// not resolve (a missing file) is left to its loader to report.
bool StaysInside(const QvString& folder, const QvString& path) {
  QvString realFolder;
  QvString realPath;
  if (QvFileSystem::GetCanonicalPath(folder, realFolder) != kQvFileSuccess) return true;
  if (QvFileSystem::GetCanonicalPath(path, realPath) != kQvFileSuccess) return true;
  if (!realFolder.IsEmpty() && realFolder.CStr()[realFolder.GetByteLength() - 1] != '/')
    realFolder.Append("/");
  return std::strncmp(realPath.CStr(), realFolder.CStr(), realFolder.GetByteLength()) == 0;
}

}  // namespace

void QvPluginProcessor2::ReadUserIRFolder() {
  // The preferences folder is made when missing; a missing or unreadable
  // file leaves the default folder.
  QvPreferences preferences(QvString("Vantrel"), QvString("Ironwake"), QvString("Ironwake"),
                            QvPreferences::kQvPreferencesUserScope);
  if (preferences.Load()) {
    const QvVariant value = preferences.GetValue(QvString("UserIRPath"), QvVariant());
    // The editor replaces a stale folder at its next start; until then the
    // default one serves.
    if (value.GetType() == kQvVariantString && QvIsUsableUserFolder(value.GetString()))
      userIRFolder_ = value.GetString();
  }
  if (!userIRFolder_.IsEmpty()) return;
  QvString documents;
  if (QvFileSystem::GetSpecialFolder(kQvFolderDocuments, 0, documents) != kQvFileSuccess) return;
  userIRFolder_ =
      QvPath::Combine(QvPath::Combine(QvPath::Combine(documents, QvString("Vantrel")), QvString("Ironwake")),
                      QvString("Impulse Responses"));
  QvFileSystem::CreateDirectoryTree(userIRFolder_);
}

const QvString& QvPluginProcessor2::GetUserIRFolder() {
  if (userIRFolder_.IsEmpty()) ReadUserIRFolder();
  return userIRFolder_;
}

bool QvPluginProcessor2::MakeUserIRPath(QvString* out, const QvString& relPath) {
  const QvString& folder = GetUserIRFolder();
  // Without a folder the path would start from the root.
  if (folder.IsEmpty()) return false;
  // Presets made elsewhere store '\' between the folders.
  const QvString relative = QvPath::FromStored(relPath);
  if (IsRooted(relative.CStr())) return false;
  QvString joined;
  if (!JoinComponents(folder, relative, joined)) return false;
  if (!StaysInside(folder, joined)) return false;
  if (out != nullptr) *out = joined;
  return true;
}

int32_t QvPluginProcessor2::LoadUserIR(uint32_t channel, const QvString& userFolder, const QvString& relPath,
                                       bool fromHistory) {
  if (channel > 1 || relPath.GetByteLength() > kMaxIRPathBytes) return QvCoreResult::kBadArgument;
  const uint8_t slot = static_cast<uint8_t>(channel + 1);
  QvVariant info;
  int32_t r = 0;
  if (!fromHistory || !relPath.IsEmpty()) {
    userIRFolder_ = userFolder;
    QvString file;
    // Nothing is loaded, and the record keeps what it had, for a path
    // that could lead outside the folder.
    if (!MakeUserIRPath(&file, relPath)) return QvCoreResult::kBadArgument;
    r = adapter_.LoadIRFile(slot, file, info);
  } else {
    r = adapter_.LoadIR(nullptr, 0, info, slot);
  }
  if (r < 0) return r;
  r = adapter_.SetParameter(kSelector[channel], QvIntValue(channel == 0 ? 2 : 3), dictionary_);
  if (r < 0) return r;

  QvIRRecord& record = current_->ir[channel];
  const QvString oldPath = QvIRRecordPath(record);
  QvSetIRRecordStoreInfo(record, info);
  QvSetIRRecordPath(record, relPath.CStr(), relPath.GetByteLength());
  record.loadResult = r;
  if (!fromHistory && !oldPath.Equals(relPath)) {
    history_->PushIRChange(channel, relPath, oldPath);
    modified_[GetCurrentSlot()] = 1;
  }
  return r;
}

void QvPluginProcessor2::GetIRInfo(uint8_t out[kIRInfoBytes]) const {
  QvWriteIRRecord(current_->ir[0], out);
  QvWriteIRRecord(current_->ir[1], out + QvPresetImageLayout::kIrRecordBytes);
}
