// iw_imb_pack: packs the PNGs of an art index into a ZQIM bundle, or lists a
// bundle's directory.
//
//   iw_imb_pack INDEX.json BUNDLE.imb    pack (file names relative to the index)
//   iw_imb_pack --list BUNDLE.imb        one line an entry, read through the
//                                        toolkit's own bundle reader:
//                                        id offset size rows columns
//
// A refused index names the entry at fault and leaves no bundle behind.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/toolkit/draw/zq_image_db.h"
#include "tools/image_bundle/bundle_writer.h"
#include "tools/image_bundle/pack_index.h"

namespace {

int list(const char* path) {
  std::vector<ZqBundleEntry> entries;
  if (!ZqImageDB::ReadBundleDirectory(path, &entries)) {
    std::fprintf(stderr, "iw_imb_pack: %s is not a ZQIM bundle\n", path);
    return 1;
  }
  std::printf("# id offset size rows columns\n");
  for (const ZqBundleEntry& e : entries) {
    std::printf("%u %u %u %u %u\n", e.id, e.offset, e.size, e.rows, e.columns);
  }
  return 0;
}

int pack(const std::string& indexPath, const std::string& bundlePath) {
  std::vector<iw::image_bundle::PackEntry> entries;
  std::string error;
  const size_t slash = indexPath.rfind('/');
  const std::string baseDir = slash == std::string::npos ? "." : indexPath.substr(0, slash);
  if (!iw::image_bundle::readPackIndex(indexPath, entries, error) ||
      !iw::image_bundle::writeBundle(bundlePath, entries, baseDir, error)) {
    std::fprintf(stderr, "iw_imb_pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--list") == 0) return list(argv[2]);
  if (argc == 3 && argv[1][0] != '-') return pack(argv[1], argv[2]);
  std::fprintf(stderr, "usage: iw_imb_pack INDEX.json BUNDLE.imb\n       iw_imb_pack --list BUNDLE.imb\n");
  return 2;
}
