#include "app/dialogs/rw_folder_listing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

std::vector<RwFilterEntry> RwParseFilter(const char* filter) {
  std::vector<RwFilterEntry> out;
  if (!filter) return out;
  std::vector<std::string> parts;
  const std::string text(filter);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t bar = text.find('|', start);
    const std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    // An empty part ends the list, as "||" does.
    if (part.empty()) break;
    parts.push_back(part);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    RwFilterEntry entry;
    entry.description = parts[i];
    size_t from = 0;
    const std::string& patterns = parts[i + 1];
    while (from <= patterns.size()) {
      const size_t semi = patterns.find(';', from);
      const std::string one = patterns.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
      if (!one.empty()) entry.patterns.push_back(one);
      if (semi == std::string::npos) break;
      from = semi + 1;
    }
    out.push_back(entry);
  }
  return out;
}

bool RwMatchesPatterns(const std::string& name, const std::vector<std::string>& patterns) {
  if (patterns.empty()) return true;
  for (const std::string& p : patterns) {
    if (p == "*.*" || p == "*" || fnmatch(p.c_str(), name.c_str(), 0) == 0) return true;
  }
  return false;
}

std::vector<RwFolderEntry> RwListFolder(const std::string& folder, const std::vector<std::string>& patterns,
                                        bool foldersOnly) {
  std::vector<RwFolderEntry> out;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return out;
  const int fd = dirfd(dir);
  while (dirent* d = readdir(dir)) {
    if (d->d_name[0] == '.') continue;
    struct stat st;
    // Links count as what they point at, as a file list shows them.
    if (fstatat(fd, d->d_name, &st, 0) != 0) continue;
    RwFolderEntry e;
    e.name = d->d_name;
    e.folder = S_ISDIR(st.st_mode);
    if (!e.folder && (foldersOnly || !RwMatchesPatterns(e.name, patterns))) continue;
    e.size = static_cast<uint64_t>(st.st_size);
    e.modified = st.st_mtime;
    out.push_back(std::move(e));
  }
  closedir(dir);
  std::sort(out.begin(), out.end(), [](const RwFolderEntry& a, const RwFolderEntry& b) {
    if (a.folder != b.folder) return a.folder;
    const int c = strcasecmp(a.name.c_str(), b.name.c_str());
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return out;
}

std::string RwFormatSize(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>((bytes + 1023) / 1024));
  return text;
}

std::string RwFormatTime(time_t when) {
  struct tm local;
  char text[32] = "";
  if (localtime_r(&when, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}
