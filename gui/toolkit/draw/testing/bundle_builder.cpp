/*
 * Builds a bundle in memory by appending each entry's bytes, then a directory of where they went,
 * and last filling in the header that was reserved at the start. Numbers are big-endian. The other
 * helpers put such bytes on disk, in a folder that lasts as long as its object.
 */
#include "gui/toolkit/draw/testing/bundle_builder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

std::vector<uint8_t> ZqBuildBundle(const std::vector<ZqTestBundleEntry>& entries) {
  std::vector<uint8_t> out = {'Z', 'Q', 'I', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint32_t> offsets;
  for (const ZqTestBundleEntry& e : entries) {
    // Offsets count from the start of the file, so the first entry lies at 16, just behind the
    // header.
    offsets.push_back(static_cast<uint32_t>(out.size()));
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  const auto directory = static_cast<uint32_t>(out.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    PutBe32(out, entries[i].id);
    PutBe32(out, offsets[i]);
    PutBe32(out, static_cast<uint32_t>(entries[i].data.size()));
    PutBe32(out, entries[i].rows);
    PutBe32(out, entries[i].columns);
  }
  // Known only now: with one entry of 10 bytes the directory starts at 26 and the file ends at 46.
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(directory >> (24 - 8 * i));
  const auto count = static_cast<uint32_t>(entries.size());
  for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<uint8_t>(count >> (24 - 8 * i));
  return out;
}

bool ZqWriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing comes first so that the file is closed after a short write too; a failed flush also
  // counts as failure.
  return std::fclose(f) == 0 && ok;
}

ZqTempFolder::ZqTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zqdraw-XXXXXX").string();
  // mkdtemp fills in the pattern in place; on failure path_ stays empty and the destructor removes
  // nothing.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ZqTempFolder::~ZqTempFolder() {
  // The error code overload reports failure without a filesystem exception, which must not leave a
  // destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}
