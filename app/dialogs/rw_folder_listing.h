// What a picker lists of a folder: its folders first, then the files one
// of the filter's patterns matches (fnmatch; "*.*" and "*" match all),
// each group sorted without regard to case; names beginning with a dot are
// hidden. The filter text pairs descriptions and patterns, "|"-separated
// and ended by "||"; patterns of one entry are ";"-separated.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct RwFolderEntry {
  std::string name;
  bool folder = false;
  uint64_t size = 0;
  time_t modified = 0;
};

struct RwFilterEntry {
  std::string description;
  std::vector<std::string> patterns;
};

std::vector<RwFilterEntry> RwParseFilter(const char* filter);
// Folders alone with foldersOnly; no patterns: every file.
std::vector<RwFolderEntry> RwListFolder(const std::string& folder, const std::vector<std::string>& patterns,
                                        bool foldersOnly);
bool RwMatchesPatterns(const std::string& name, const std::vector<std::string>& patterns);
// "12 KB" as a file list shows sizes (rounded up, "0 KB" for empty).
std::string RwFormatSize(uint64_t bytes);
std::string RwFormatTime(time_t when);
