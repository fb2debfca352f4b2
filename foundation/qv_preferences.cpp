#include "foundation/qv_preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/qv_buffer.h"
#include "foundation/qv_file.h"
#include "foundation/qv_file_system.h"
#include "foundation/qv_json.h"
#include "foundation/qv_path.h"

namespace {

// Holds an exclusive lock on the preferences folder while a save reads,
// merges and replaces the file, so that two savers (threads or processes)
// never merge into the same old contents. A folder lock leaves no file
// behind. Waiting is bounded: a saver that cannot get the lock within two
// seconds saves anyway, as an unlocked save did before.
class FolderLock {
 public:
  explicit FolderLock(const QvString& folder) {
    if (folder.IsEmpty()) return;
    fd_ = ::open(folder.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    for (int attempt = 0; attempt < 400; ++attempt) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      ::usleep(5000);
    }
    ::close(fd_);
    fd_ = -1;
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

QvVariant Key(const QvString& part) {
  return QvVariant::FromCString(part.CStr());
}

bool SameParts(const QvVariant& parts, const QvArray<QvString>& other) {
  if (parts.GetCount() != other.GetCount()) return false;
  for (uint32_t i = 0; i < other.GetCount(); ++i) {
    if (!parts.ElementAtConst(i).GetString().Equals(other[i])) return false;
  }
  return true;
}

// The member at parts below root, or null when a part on the way is missing
// or not an object.
const QvVariant* Find(const QvVariant& root, const QvVariant& parts) {
  const QvVariant* node = &root;
  for (uint32_t i = 0; i < parts.GetCount(); ++i) {
    const QvVariantDictionary* members = node->GetDictionary();
    if (members == nullptr) return nullptr;
    node = members->Find(parts.ElementAtConst(i));
    if (node == nullptr) return nullptr;
  }
  return node;
}

// The member at parts below root, created with every object on the way; a
// member on the way that is not an object becomes an empty one.
QvVariant& Place(QvVariant& root, const QvVariant& parts) {
  QvVariant* node = &root;
  for (uint32_t i = 0; i < parts.GetCount(); ++i) {
    if (node->GetType() != kQvVariantDictionary) node->MakeDictionary();
    node = &node->GetDictionary()->GetOrInsert(parts.ElementAtConst(i));
  }
  return *node;
}

enum eQvDiskState { kQvDiskObject, kQvDiskUnusable, kQvDiskUnreadable };

// The file's object; kQvDiskUnusable for a missing file or one that holds
// no JSON object, kQvDiskUnreadable when it exists but cannot be read now.
eQvDiskState ReadObject(const QvString& path, QvVariant& out) {
  QvFile file(path);
  QvBuffer text;
  const eQvFileError error = file.ReadAll(text);
  if (error == kQvFileNotFound) return kQvDiskUnusable;
  if (error != kQvFileSuccess) return kQvDiskUnreadable;
  QvVariant parsed;
  if (!QvJson::Parse(text, parsed) || parsed.GetType() != kQvVariantDictionary) return kQvDiskUnusable;
  out.Assign(parsed);
  return kQvDiskObject;
}

}  // namespace

QvPreferences::QvPreferences(const QvString& company, const QvString& product, const QvString& name,
                             int32_t flags) {
  root_.MakeDictionary();
  setKeys_.MakeArray();
  keyPaths = (flags & kQvPreferencesKeyPaths) != 0;
  QvString folder;
  if (QvFileSystem::GetSpecialFolder(kQvFolderAppData, (flags & kQvPreferencesUserScope) * 2, folder) !=
          kQvFileSuccess ||
      folder.IsEmpty()) {
    // Built from an empty folder, the path would name a folder at the root
    // of the file system; leave it empty so that nothing is read or written.
    return;
  }
  QvString path = folder;
  if (!QvPath::IsDriveRoot(path) && path.CStr()[path.GetByteLength() - 1] != kQvPathSeparator) {
    path.AppendPathSeparator();
  }
  path.AppendString(company);
  path.AppendPathSeparator();
  path.AppendString(product);
  QvFileSystem::CreateDirectoryTree(path);  // a failure shows at load and save
  path.AppendPathSeparator();
  path.AppendString(name.IsEmpty() ? product : name);
  path.Append(".prefs");
  path_ = path;
}

bool QvPreferences::Load() {
  if (path_.IsEmpty()) return false;
  QvVariant loaded;
  if (ReadObject(path_, loaded) != kQvDiskObject) return false;
  root_.Assign(loaded);
  setKeys_.MakeArray();
  return true;
}

bool QvPreferences::Save() {
  if (path_.IsEmpty()) return false;
  FolderLock lock(QvPath::GetDirectory(path_));
  QvVariant disk;
  const eQvDiskState state = ReadObject(path_, disk);
  // A file that exists but cannot be read now is not replaced: what others
  // saved in it would be lost.
  if (state == kQvDiskUnreadable) return false;
  if (state == kQvDiskObject) {
    for (uint32_t i = 0; i < setKeys_.GetCount(); ++i) {
      const QvVariant& parts = setKeys_.ElementAtConst(i);
      // A key overwritten since by a set of one of its prefixes is not
      // there any more; that later set carries it.
      const QvVariant* value = Find(root_, parts);
      if (value != nullptr) Place(disk, parts).Assign(*value);
    }
  } else {
    // Nothing usable on disk: the file gets every setting, as a first save
    // or a repair of a damaged file should give.
    disk.MakeDictionary();
    const QvVariantDictionary* members = root_.GetDictionary();
    for (auto* node = members->First(); node != nullptr; node = members->Next(node)) {
      disk.MemberByKey(node->key).Assign(node->value);
    }
  }
  QvBuffer text;
  if (!QvJson::WriteStyled(disk, text)) return false;
  QvFile file(path_);
  if (file.WriteAll(text) != kQvFileSuccess) return false;
  setKeys_.MakeArray();
  return true;
}

void QvPreferences::KeyParts(const QvString& key, QvArray<QvString>& parts) const {
  if (keyPaths && SplitKeyPath(key, parts)) return;
  parts.RemoveAll();
  if (!parts.Append(key)) throw kQvExceptionNoMemory;
}

QvVariant QvPreferences::GetValue(const QvString& key, const QvVariant& defaultValue) const {
  QvArray<QvString> parts;
  KeyParts(key, parts);
  const QvVariant* node = &root_;
  for (uint32_t i = 0; i < parts.GetCount(); ++i) {
    const QvVariantDictionary* members = node->GetDictionary();
    if (members == nullptr) return defaultValue;
    node = members->Find(Key(parts[i]));
    if (node == nullptr) return defaultValue;
  }
  return *node;
}

void QvPreferences::SetValue(const QvString& key, const QvVariant& value) {
  QvArray<QvString> parts;
  KeyParts(key, parts);
  QvVariant copy(value);  // value may live inside the settings
  QvVariant* node = &root_;
  for (uint32_t i = 0; i < parts.GetCount(); ++i) {
    // Only the settings' own members are written: a member on the way that
    // holds something else becomes an object of its own.
    if (node->GetType() != kQvVariantDictionary) node->MakeDictionary();
    node = &node->GetDictionary()->GetOrInsert(Key(parts[i]));
  }
  node->Assign(copy);
  MarkSet(parts);
}

void QvPreferences::MarkSet(const QvArray<QvString>& parts) {
  QvVariantArray* keys = setKeys_.GetArray();
  for (uint32_t i = 0; i < keys->GetCount(); ++i) {
    if (SameParts((*keys)[i], parts)) {
      keys->RemoveAt(i);
      break;
    }
  }
  QvVariant entry;
  entry.MakeArray();
  for (uint32_t i = 0; i < parts.GetCount(); ++i) {
    if (!entry.GetArray()->Append(Key(parts[i]))) throw kQvExceptionNoMemory;
  }
  if (!keys->Append(entry)) throw kQvExceptionNoMemory;
}

bool QvPreferences::HasValue(const QvString& key) const {
  return !GetValue(key, QvVariant()).IsEmpty();
}

bool QvPreferences::SplitKeyPath(const QvString& key, QvArray<QvString>& parts) {
  parts.RemoveAll();
  const char* rest = key.CStr();
  for (const char* dot = std::strchr(rest, '.'); dot != nullptr; dot = std::strchr(rest, '.')) {
    if (dot == rest) {
      parts.RemoveAll();
      return false;
    }
    const size_t length = static_cast<size_t>(dot - rest);
    QvString part;
    part.AllocBuffer(static_cast<uint32_t>(length + 1));
    char* text = part.GetWritableBuffer();
    std::memcpy(text, rest, length);
    text[length] = 0;
    part.UpdateLengths();
    if (!parts.Append(part)) throw kQvExceptionNoMemory;
    rest = dot + 1;
  }
  if (*rest != 0 && !parts.Append(QvString(rest))) throw kQvExceptionNoMemory;
  return !parts.IsEmpty();
}
