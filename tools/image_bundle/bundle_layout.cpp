/*
 * Works out a bundle's ids, offsets and head bytes in memory, so a bad set of entries is refused
 * without touching the disk. orderAndCheckIds sorts the entries in place, layoutBundle places
 * their data in the order given, and encodeHead serialises the result. The sizes handed to
 * layoutBundle match the entries index for index, so they must be collected after the sort.
 */
#include "tools/image_bundle/bundle_layout.h"

#include <algorithm>
#include <map>

#include "tools/image_bundle/big_endian.h"

namespace iw::image_bundle {

bool orderAndCheckIds(std::vector<PackEntry>& entries, std::string& error) {
  // Sorting puts equal ids side by side, so comparing neighbours finds every duplicate. A stable
  // sort keeps such a pair in the caller's order for the message.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const PackEntry& a, const PackEntry& b) { return a.id < b.id; });
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].id == entries[i - 1].id) {
      error = "entries \"" + entries[i - 1].name + "\" and \"" + entries[i].name + "\" have the same id " +
              idText(entries[i].id);
      return false;
    }
  }
  std::map<uint32_t, const PackEntry*> byId;
  for (const PackEntry& e : entries) byId[e.id] = &e;
  for (const PackEntry& e : entries) {
    const bool marked = (e.id & kHiResBit) != 0;
    if (marked && !e.hiresOf) {
      error = describe(e) + ": bit 31 of the id is set, but the entry is not a double-resolution copy";
      return false;
    }
    if (!e.hiresOf) continue;
    // The first test is needed because setting bit 31 twice changes nothing: id 0x80000007
    // claiming to copy 0x80000007 would pass the comparison and then find itself in the map.
    if (*e.hiresOf & kHiResBit || e.id != (*e.hiresOf | kHiResBit)) {
      error = describe(e) + ": a double-resolution copy of id " + idText(*e.hiresOf) +
              " must have that id with bit 31 set";
      return false;
    }
    if (!byId.count(*e.hiresOf)) {
      error = describe(e) + ": it is the double-resolution copy of id " + idText(*e.hiresOf) +
              ", which is not in the bundle";
      return false;
    }
  }
  return true;
}

bool layoutBundle(const std::vector<PackEntry>& entries, const std::vector<uint64_t>& sizes,
                  BundleLayout& out, std::string& error) {
  out = {};
  uint64_t at = kHeaderBytes + uint64_t{kDirectoryEntryBytes} * entries.size();
  if (at > kMaxBundleBytes) {
    error = "a directory of " + std::to_string(entries.size()) + " entries would pass 4 GiB";
    return false;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const PackEntry& e = entries[i];
    // at never exceeds kMaxBundleBytes here, so the subtraction cannot wrap, while at + sizes[i]
    // could. Passing this test also makes both narrowing casts below lossless.
    if (sizes[i] > kMaxBundleBytes - at) {
      error = describe(e) + ": its " + std::to_string(sizes[i]) + " bytes at offset " + std::to_string(at) +
              " would make the bundle pass 4 GiB";
      return false;
    }
    out.placed.push_back({e.id, static_cast<uint32_t>(at), static_cast<uint32_t>(sizes[i]), e.rows, e.columns});
    at += sizes[i];
  }
  out.totalBytes = at;
  return true;
}

std::vector<uint8_t> encodeHead(const BundleLayout& layout) {
  std::vector<uint8_t> out = {'Z', 'Q', 'I', 'M'};
  appendBe32(out, kHeaderBytes);
  appendBe32(out, static_cast<uint32_t>(layout.placed.size()));
  // This zero word completes the 16 header bytes, after which the directory starts.
  appendBe32(out, 0);
  for (const PlacedEntry& p : layout.placed) {
    appendBe32(out, p.id);
    appendBe32(out, p.offset);
    appendBe32(out, p.size);
    appendBe32(out, p.rows);
    appendBe32(out, p.columns);
  }
  return out;
}

}  // namespace iw::image_bundle
