/*
 * Maps picture ids to places in bundle files and decodes a picture when it is first asked for.
 * AddBundle records only offsets and frame grids; GetImage finds the entry, loads it through
 * LoadEntry and keeps one reference in the cache, which purging or destruction gives back. Hi-res
 * variants share the table under the id with bit 31 set. The lock is recursive because
 * RefreshImage calls GetImage while holding it.
 */
#include "gui/toolkit/draw/zq_image_db.h"

#include <cstring>
#include <iterator>

#include "gui/toolkit/draw/big_endian.h"
#include "gui/toolkit/draw/zq_file_reader.h"

namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kEntryBytes = 20;

std::mutex gInstanceLock;
ZqImageDB* gInstance = nullptr;

// Needs a non-empty name, since the first byte is consumed before the loop tests for the NUL. "AB"
// gives 65 * 16 + 66 = 1106, which is bucket 82 of the 128 in loose_.
size_t LooseBucket(const char* name) {
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  uint32_t h = *p++;
  for (; *p; ++p) h = h * 16 + *p;
  return h % 128;
}

}  // namespace

ZqImageDB* ZqImageDB::Instance() {
  std::lock_guard<std::mutex> hold(gInstanceLock);
  if (!gInstance) gInstance = new ZqImageDB();
  return gInstance;
}

void ZqImageDB::Shutdown() {
  std::lock_guard<std::mutex> hold(gInstanceLock);
  delete gInstance;
  gInstance = nullptr;
}

ZqImageDB::~ZqImageDB() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  baseFolder_.reset();
  PurgeLocked();
  for (auto& bucket : loose_) bucket.clear();
  // Images held by widgets keep their own references and stay alive.
  for (auto& [id, entry] : bundles_) {
    if (entry->image) entry->image->Release();
  }
  bundles_.clear();
}

bool ZqImageDB::ReadBundleDirectory(const char* path, std::vector<ZqBundleEntry>* entries, uint64_t* fileSize) {
  if (!entries) return false;
  ZqFileReader file(path);
  if (!file.Open()) return false;
  unsigned char header[kHeaderBytes];
  if (file.Read(header, sizeof header) != sizeof header || std::memcmp(header, "ZQIM", 4) != 0) return false;
  const uint64_t size = file.Size();
  const uint64_t directory = ZqReadBe32(header + 4);
  const uint64_t count = ZqReadBe32(header + 8);
  // In 64 bits, so that no count or offset can wrap past the file's end.
  if (count > kMaxBundleEntries || directory + count * kEntryBytes > size) return false;
  std::vector<unsigned char> raw(static_cast<size_t>(count * kEntryBytes));
  if (!file.Seek(directory) || file.Read(raw.data(), raw.size()) != raw.size()) return false;
  // The output is touched only after the whole directory has been read, so a failure leaves the
  // caller's vector as it was.
  entries->clear();
  entries->reserve(static_cast<size_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* e = raw.data() + i * kEntryBytes;
    entries->push_back(
        {ZqReadBe32(e), ZqReadBe32(e + 4), ZqReadBe32(e + 8), ZqReadBe32(e + 12), ZqReadBe32(e + 16)});
  }
  if (fileSize) *fileSize = size;
  return true;
}

void ZqImageDB::AddBundle(const char* path) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  std::vector<ZqBundleEntry> entries;
  uint64_t fileSize = 0;
  if (!ReadBundleDirectory(path, &entries, &fileSize) || entries.empty()) return;
  // A null path does not get this far: the reader refuses to open it, so the string is built from
  // a real path.
  auto shared = std::make_shared<const std::string>(path);
  for (const ZqBundleEntry& e : entries) {
    if (e.size > kMaxEntryBytes || uint64_t{e.offset} + e.size > fileSize) continue;
    if (bundles_.count(e.id)) continue;
    auto entry = std::make_unique<BundleImage>();
    entry->path = shared;
    entry->offset = e.offset;
    entry->size = e.size;
    entry->rows = e.rows ? e.rows : 1;
    entry->columns = e.columns ? e.columns : 1;
    bundles_.emplace(e.id, std::move(entry));
  }
}

void ZqImageDB::AddImageFile(const char* name, int32_t scale) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!name || !*name || strnlen(name, kLooseNameCapacity) >= kLooseNameCapacity) return;
  LooseImage entry;
  entry.name = name;
  // The folder is copied at registration, so a later SetBaseFolder affects only names added after
  // it.
  entry.folder = baseFolder_;
  entry.scale = scale;
  loose_[LooseBucket(name)].push_front(std::move(entry));
}

void ZqImageDB::SetBaseFolder(const char* folder) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (folder) baseFolder_ = std::string(folder);
}

// The returned image carries its creation reference, which GetImage stores as the cache's own.
ZqImage* ZqImageDB::LoadEntry(BundleImage& entry) {
  ZqFileReader file(entry.path->c_str());
  if (!file.Open() || !file.Seek(entry.offset)) return nullptr;
  std::vector<unsigned char> bytes(entry.size);
  if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return nullptr;
  return ZqImage::CreateFromMemory(bytes.data(), bytes.size(), entry.rows, entry.columns);
}

ZqImage* ZqImageDB::GetImage(uint32_t id) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  auto it = bundles_.end();
  if (hiRes_) it = bundles_.find(id | kZqHiResBit);
  // The fallback to the plain id depends on registration, not on whether the variant can be
  // loaded.
  if (it == bundles_.end()) it = bundles_.find(id);
  if (it == bundles_.end()) return nullptr;
  BundleImage& entry = *it->second;
  // A failed read leaves the cache empty: the next request tries again.
  if (!entry.image) entry.image = LoadEntry(entry);
  if (entry.image) {
    // The stored id has bit 31 clear: key 0x80000005 gives id 5 with hi-res set, so RefreshImage
    // can look up either variant from it.
    entry.image->SetId(it->first & ~kZqHiResBit);
    entry.image->SetHiRes((it->first & kZqHiResBit) != 0);
  }
  return entry.image;
}

bool ZqImageDB::HasHiResVariant(uint32_t id) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return bundles_.count(id | kZqHiResBit) != 0;
}

bool ZqImageDB::RefreshImage(ZqImage*& held) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!held) return false;
  // A swap is due only when the held picture and the mode differ: a plain one needs hi-res on and
  // a registered variant, a hi-res one needs the mode off.
  if (!held->IsHiRes()) {
    if (!hiRes_ || !bundles_.count(held->Id() | kZqHiResBit)) return false;
  } else if (hiRes_) {
    return false;
  }
  ZqImage* replacement = GetImage(held->Id());
  if (!replacement) return false;
  // GetImage adds no reference, so the holder's own is taken here before its old one is dropped.
  replacement->AddRef();
  held->Release();
  held = replacement;
  return true;
}

void ZqImageDB::PurgeUnused() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  PurgeLocked();
}

void ZqImageDB::PurgeLocked() {
  for (auto& bucket : loose_) {
    for (LooseImage& entry : bucket) {
      if (entry.image) entry.image->Release();
      entry.image = nullptr;
    }
  }
  for (auto& [id, entry] : bundles_) {
    // A count of 1 means only the cache's reference is left. The entry itself stays, so a later
    // GetImage decodes the picture again.
    if (entry->image && entry->image->RefCount() == 1) {
      entry->image->Release();
      entry->image = nullptr;
    }
  }
}

void ZqImageDB::SetHiRes(bool hiRes) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  // Affects later lookups only; pictures already held change through RefreshImage.
  hiRes_ = hiRes;
}

bool ZqImageDB::HiRes() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return hiRes_;
}

size_t ZqImageDB::ImageFileCount() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  size_t n = 0;
  // forward_list keeps no size, so each bucket is walked.
  for (const auto& bucket : loose_) n += static_cast<size_t>(std::distance(bucket.begin(), bucket.end()));
  return n;
}
