// The module's own bundle is found from the address of code inside it:
// dladdr names the file the loader mapped that code from, wherever the
// bundle was copied.
#include "plugin/core/module_data/module_data.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "foundation/qv_file_system.h"

namespace {

bool IsFile(const QvString& path) {
  struct stat st {};
  return ::stat(path.CStr(), &st) == 0 && S_ISREG(st.st_mode);
}

// The length of path up to, not including, its last '/' (0 when none).
size_t ParentLength(const char* path, size_t length) {
  while (length > 0 && path[length - 1] != '/') --length;
  return length > 0 ? length - 1 : 0;
}

}  // namespace

bool QvBundleResourcesFolder(const char* modulePath, QvString& out) {
  out.Assign("");
  if (modulePath == nullptr) return false;
  // <bundle>/Contents/<arch>/<binary>: the folder two above the binary.
  const size_t arch = ParentLength(modulePath, std::strlen(modulePath));
  const size_t contents = ParentLength(modulePath, arch);
  if (arch == 0 || contents == 0) return false;
  const size_t contentsStart = ParentLength(modulePath, contents) + 1;
  static constexpr char kContents[] = "Contents";
  if (contents - contentsStart != sizeof kContents - 1 ||
      std::memcmp(modulePath + contentsStart, kContents, sizeof kContents - 1) != 0)
    return false;
  const std::string folder = std::string(modulePath, contents) + "/Resources/";
  out.Assign(folder.c_str());
  return true;
}

bool QvThisModuleResourcesFolder(QvString& out) {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&QvThisModuleResourcesFolder), &info) == 0 || info.dli_fname == nullptr) {
    out.Assign("");
    return false;
  }
  return QvBundleResourcesFolder(info.dli_fname, out);
}

bool QvMachineDataFolder(const char* product, bool familyFolder, QvString& out) {
  if (QvFileSystem::GetSpecialFolder(kQvFolderAppData, kQvFolderScopeMachine, out) != kQvFileSuccess) return false;
  // Appending throws kQvExceptionNoMemory when the text cannot grow.
  const uint32_t n = out.GetByteLength();
  if (n == 0 || out.CStr()[n - 1] != '/') out.Append("/");
  out.Append("Vantrel/");
  out.Append(familyFolder ? "Ironwake" : product);
  out.Append("/data/");
  return true;
}

int32_t QvFindDataFileIn(const QvString& bundleFolder, const char* product, const char* name, QvString& out,
                         QvString& searched) {
  searched.Assign("");
  QvString folders[2];
  uint32_t count = 0;
  if (!bundleFolder.IsEmpty()) folders[count++] = bundleFolder;
  if (QvMachineDataFolder(product, false, folders[count])) ++count;
  for (uint32_t i = 0; i < count; ++i) {
    const QvString path = QvString::Concat(folders[i], name);
    if (IsFile(path)) {
      out = path;
      return 0;
    }
    if (i > 0) searched.Append(", ");
    searched.Append(folders[i].CStr());
  }
  out.Assign("");
  return kQvModuleDataMissing;
}

int32_t QvFindModuleDataFile(const char* product, const char* name, QvString& out, QvString& searched) {
  QvString bundle;
  QvThisModuleResourcesFolder(bundle);
  return QvFindDataFileIn(bundle, product, name, out, searched);
}
