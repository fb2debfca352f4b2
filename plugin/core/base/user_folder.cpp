#include "plugin/core/base/user_folder.h"

#include "foundation/qv_file_system.h"

bool QvIsUsableUserFolder(const QvString& path) {
  return !path.IsEmpty() && path.CStr()[0] == '/' && QvFileSystem::DirectoryExists(path);
}
