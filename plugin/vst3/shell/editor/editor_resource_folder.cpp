#include "plugin/vst3/shell/editor/editor_resource_folder.h"

#include <dlfcn.h>

#include <string>

#include "foundation/qv_file_system.h"

namespace {

// <bundle>/Contents/Resources/res when this code's shared object lies in
// <bundle>/Contents/<architecture>/; empty otherwise.
std::string BundleResources() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&QvEditorResourceFolder), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string file = info.dli_fname;
  const size_t archEnd = file.rfind('/');
  if (archEnd == std::string::npos || archEnd == 0) return {};
  const size_t contentsEnd = file.rfind('/', archEnd - 1);
  if (contentsEnd == std::string::npos) return {};
  const std::string contents = file.substr(0, contentsEnd);
  const size_t nameStart = contents.rfind('/');
  if (contents.compare(nameStart == std::string::npos ? 0 : nameStart + 1, std::string::npos, "Contents") != 0) {
    return {};
  }
  return contents + "/Resources/res";
}

}  // namespace

QvString QvEditorResourceFolder(const QvModuleRecord* module) {
  const std::string bundled = BundleResources();
  if (!bundled.empty() && QvFileSystem::DirectoryExists(QvString(bundled.c_str()))) return QvString(bundled.c_str());
  QvString folder;
  if (module == nullptr || module->name == nullptr ||
      QvFileSystem::GetSpecialFolder(kQvFolderAppData, kQvFolderScopeMachine, folder) != kQvFileSuccess) {
    return QvString();
  }
  const uint32_t n = folder.GetByteLength();
  if (n == 0 || folder.CStr()[n - 1] != '/') folder.Append("/");
  folder.Append("Vantrel/");
  folder.Append(module->name);
  folder.Append("/res");
  return folder;
}
