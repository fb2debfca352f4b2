#include <cstdio>
#include <vector>

#include "probe.h"
#include "tools/probe/probe_main.h"

namespace {

const IwProbeCommand kCommands[] = {
    {"fold", "fold: the case-fold table, one 'UPPER LOWER' hex pair a line", probe_fold},
    {"crc32", "crc32 FILE: the file's CRC-32 in hex", probe_crc32},
    {"base64", "base64 encode|decode|clean-decode IN OUT: IN's bytes or text through the codec into OUT",
     probe_base64},
    {"digest", "digest md5|sha1|sha256 FILE: the file's digest as hex text", probe_digest},
    {"utf16", "utf16 to8|from8 IN OUT: UTF-16LE IN as UTF-8 in OUT, or the reverse", probe_utf16},
    {"json", "json restyle IN OUT: IN's JSON through a variant, written styled into OUT", probe_json},
    {"xml", "xml roundtrip IN OUT: IN's XML through a node tree, written as a document into OUT", probe_xml},
    {"file-copy", "file-copy whole|stream|memory SRC DST: SRC to DST through QvFile (and a memory file)",
     probe_file_copy},
    {"file-crc32", "file-crc32 FILE: size and CRC-32 of FILE as QvFile::ReadAll reads it", probe_file_crc32},
    {"list", "list FOLDER: the recursive listing, one 'd PATH' or 'f PATH' a line", probe_list},
};

}  // namespace

bool ReadWholeFile(const char* path, std::vector<unsigned char>* bytes) {
  std::FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return false;
  unsigned char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
  const bool ok = std::ferror(in) == 0;
  std::fclose(in);
  return ok;
}

bool WriteWholeFile(const char* path, const void* data, size_t size) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, out) == size;
  return std::fclose(out) == 0 && ok;
}

int main(int argc, char** argv) { return iw_probeMain("qvfoundation_probe", kCommands, argc, argv); }
