/*
 * Locates the resource folder beside the running program and loads its files into the toolkit.
 * HostGetResourceFolder finds the folder; LoadResourceFolder walks it and hands each entry through
 * OnEntry to LoadResourceFile, which picks the loader by extension.
 */
#include "standalone/app/host_resources.h"

#include <climits>
#include <cstdlib>
#include <mutex>

#include "foundation/qv_file_system.h"
#include "foundation/qv_path.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/zq_image_db.h"

namespace {

bool OnEntry(const QvString& folder, const QvString& name, bool isFolder, void*) {
  return LoadResourceFile(folder, name, isFolder);
}

}  // namespace

std::string ResourceFolderBeside(const std::string& program) {
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return program;
  return program.substr(0, slash + 1) + "res";
}

QvString HostGetResourceFolder() {
  char path[PATH_MAX];
  // Resolving the link gives the program's real path, so a start through a symbolic link still
  // finds the folder beside the file itself.
  if (realpath("/proc/self/exe", path) == nullptr) return QvString("res");
  return QvString(ResourceFolderBeside(path).c_str());
}

int32_t ImageScaleOfBaseName(const std::string& baseName) {
  const size_t percent = baseName.find('%');
  if (percent == std::string::npos || percent == 0 || percent + 1 >= baseName.size()) return 1;
  int64_t scale = 0;
  for (size_t i = percent + 1; i < baseName.size(); ++i) {
    const char c = baseName[i];
    if (c < '0' || c > '9') return 1;
    scale = scale * 10 + (c - '0');
    // Checked after each digit, so the 64-bit sum cannot overflow however long the name is:
    // "a%2147483648" stops here and gives 1.
    if (scale > INT32_MAX) return 1;
  }
  return scale == 0 ? 1 : static_cast<int32_t>(scale);
}

bool LoadResourceFile(const QvString& folder, const QvString& name, bool isFolder) {
  if (isFolder) return true;
  const std::string file = name.CStr();
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return true;
  const std::string extension = file.substr(dot + 1);
  const QvString path = QvPath::Combine(folder, name);
  ZqImageDB* images = ZqImageDB::Instance();
  if (extension == "imb") {
    images->AddBundle(path.CStr());
  } else if (extension == "png") {
    // The folder and the picture go in as one step: another walk must not
    // move the folder in between.
    std::lock_guard<std::recursive_mutex> hold(images->Lock());
    images->SetBaseFolder(folder.CStr());
    // For "knob%2.png" the base name is "knob%2" and the scale 2; the database gets the whole file
    // name.
    images->AddImageFile(file.c_str(), ImageScaleOfBaseName(file.substr(0, dot)));
  } else if (extension == "ttf") {
    // Fonts are passed over while the graphics are not running.
    if (ZqGraphicsRunning()) ZqAddPrivateFontFile(path.CStr());
  }
  return true;
}

void LoadResourceFolder(const QvString& folder) {
  QvFileSystem::EnumerateDirectory(folder, true, &OnEntry, nullptr);
}
