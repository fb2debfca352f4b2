// QvFileSystem: folder and file operations on UTF-8 paths, each reporting an
// eQvFileError code; nothing here throws. Paths are taken as they are: no
// case folding and no resolution of relative parts.
#pragma once

#include <cstdint>

#include "foundation/qv_file_error.h"
#include "foundation/qv_string.h"

// Special folder kinds and scopes of QvFileSystem::GetSpecialFolder.
constexpr int32_t kQvFolderTemporary = 0;
constexpr int32_t kQvFolderAppData = 1;
constexpr int32_t kQvFolderDocuments = 2;
constexpr int32_t kQvFolderScopeMachine = 1;  // any other scope is the current user's

// What an entry is on its device, whatever path leads to it: two paths with
// equal identities name the same file or folder.
struct QvFileIdentity {
  uint64_t device = 0;
  uint64_t node = 0;
  bool operator==(const QvFileIdentity&) const = default;
};

class QvFileSystem {
 public:
  // (folder, name, isFolder, user) -> true to go on, false to stop the whole listing
  typedef bool (*EnumerateCallback)(const QvString& folder, const QvString& name, bool isFolder, void* user);

  static bool DirectoryExists(const QvString& path);
  // True for an existing path that is not a folder.
  static bool FileExists(const QvString& path);
  // Creates parent/name; parent must be an existing folder.
  static eQvFileError CreateDirectory(const QvString& parent, const QvString& name);
  // Creates every missing folder of an absolute path. The folders made
  // before a failure stay.
  static eQvFileError CreateDirectoryTree(const QvString& path);
  // Lists folder through callback, depth first with each folder before its
  // contents when recursive. Hidden entries (a leading '.') are skipped with
  // everything inside them; symbolic links are reported but never followed.
  static eQvFileError EnumerateDirectory(const QvString& folder, bool recursive, EnumerateCallback callback,
                                         void* user);
  static eQvFileError DeleteFile(const QvString& path);
  // The identity of what path leads to, following links; an error when
  // nothing is there.
  static eQvFileError GetIdentity(const QvString& path, QvFileIdentity& identity);
  // The absolute path of what path leads to, every link followed and every
  // "." and ".." resolved; an error when nothing is there.
  static eQvFileError GetCanonicalPath(const QvString& path, QvString& out);
  // Moves a file into folder under its own name; never replaces an existing
  // entry of that name.
  static eQvFileError MoveFile(const QvString& source, const QvString& folder);
  // The special folder of a kind and scope into folder (emptied first); see
  // qv_known_folders.cpp for where each one lies.
  static eQvFileError GetSpecialFolder(int32_t kind, int32_t scope, QvString& folder);

  // Size of an open descriptor, or -1; the error goes to the out pointer
  // when one is given. A negative descriptor gives kQvFileInvalidHandle.
  static int64_t GetHandleSize(int fd, int32_t* error);
  // The code for an errno value; every errno the foundation meets is in one
  // table, and the rest give kQvFileUnknown.
  static eQvFileError ErrorFromErrno(int code);
};
