/*
 * Works out prefixes, relative paths and display names for IR files by string operations alone;
 * nothing here looks at the disk.
 */
#include "ui/views/mixer/k47_ir_paths.h"

#include <cstring>
#include <string>

QvString K47IrFolderPrefix(const QvString& folder) {
  const std::string text(folder.CStr());
  if (text.empty()) return QvString();
  return QvString(text.back() == '/' ? text.c_str() : (text + "/").c_str());
}

bool K47IrRelativePath(const QvString& folder, const QvString& fullPath, QvString* relPath) {
  const std::string prefix(K47IrFolderPrefix(folder).CStr());
  const std::string full(fullPath.CStr());
  // CStr() text ends at the first NUL byte, so a size that differs from GetByteLength() shows a
  // NUL inside the path.
  if (prefix.empty() || full.size() != fullPath.GetByteLength()) return false;
  if (full.size() <= prefix.size() || full.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rel = full.substr(prefix.size());
  size_t start = 0;
  // Running up to and including rel.size() catches a trailing slash: for "a/" start becomes 2, the
  // last part is empty and the path is refused.
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    const std::string part = rel.substr(start, end - start);
    if (part.empty() || part == "..") return false;
    start = end + 1;
  }
  *relPath = QvString(rel.c_str());
  return true;
}

QvString K47IrFileName(const QvString& path) {
  const char* text = path.CStr();
  const char* slash = std::strrchr(text, '/');
  return QvString(slash ? slash + 1 : text);
}

QvString K47IrDisplayName(const QvString& path) {
  std::string name(K47IrFileName(path).CStr());
  const size_t dot = name.rfind('.');
  // "Room.wav" has 3 characters after the dot and becomes "Room"; "Room.impulse" has 7 and stays
  // whole.
  if (dot != std::string::npos && name.size() - dot - 1 <= 3) name.erase(dot);
  return QvString(name.c_str());
}
