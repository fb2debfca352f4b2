#include "plugin/vst3/shell/editor/editor_resource_folder.h"

#include <string>

#include "foundation/qv_file_system.h"
#include "plugin/core/module_data/module_data.h"

// The editor's pictures and panels lie where the module's data does: its
// own bundle first, then beside the data folder in the machine's.
QvString QvEditorResourceFolder(const QvModuleRecord* module) {
  QvString bundle;
  if (QvThisModuleResourcesFolder(bundle)) {
    bundle.Append("res");
    if (QvFileSystem::DirectoryExists(bundle)) return bundle;
  }
  QvString data;
  if (module == nullptr || module->name == nullptr || !QvMachineDataFolder(module->name, false, data)) {
    return QvString();
  }
  // ".../Vantrel/<name>/data/" -> ".../Vantrel/<name>/res"
  std::string folder = data.CStr();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const size_t parent = folder.rfind('/');
  if (parent == std::string::npos) return QvString();
  folder.resize(parent + 1);
  folder += "res";
  return QvString(folder.c_str());
}
