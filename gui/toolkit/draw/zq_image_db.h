// The process-wide image database: pictures by 32-bit id from ZQIM bundle
// files, decoded on first request and cached, shared by reference count.
// Every operation holds the database's lock for its whole duration, so the
// resource walk may register while the UI thread asks for images.
//
// A bundle is big-endian throughout: "ZQIM", the directory offset, the entry
// count, a reserved word; at the directory, 20 bytes an entry: id (bit 31
// marks the double-resolution variant of the id below it), data offset, data
// size, frame rows, frame columns. Each data block is one PNG file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gui/toolkit/draw/zq_image.h"

constexpr uint32_t kZqHiResBit = 0x80000000u;

struct ZqBundleEntry {
  uint32_t id = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t rows = 0;
  uint32_t columns = 0;
};

class ZqImageDB {
 public:
  // A bundle claiming more entries than this is taken for damaged.
  static constexpr uint32_t kMaxBundleEntries = 65536;
  // An entry larger than this is skipped.
  static constexpr uint32_t kMaxEntryBytes = 64u << 20;
  static constexpr size_t kLooseNameCapacity = 128;

  // Created on first call.
  static ZqImageDB* Instance();
  // Frees the database; images still held elsewhere stay alive.
  static void Shutdown();

  // Registers every entry of a bundle whose id is not registered yet (the
  // first bundle wins). A missing or damaged file adds nothing; an entry
  // whose data lies outside the file, or is too large, is left out.
  void AddBundle(const char* path);
  // Registers a loose picture by file name (relative to the base folder)
  // with its scale factor; names of 128 bytes or more are ignored.
  void AddImageFile(const char* name, int32_t scale);
  // Null leaves the folder as it is.
  void SetBaseFolder(const char* folder);

  // The picture for id (the double-resolution variant first while hi-res is
  // on), or null; no reference is added for the caller.
  ZqImage* GetImage(uint32_t id);
  bool HasHiResVariant(uint32_t id);
  // Swaps a held picture for the variant of the current resolution: true
  // when held now points to another image (which holds a reference for it).
  bool RefreshImage(ZqImage*& held);
  // Frees cached pictures nobody else holds.
  void PurgeUnused();

  void SetHiRes(bool hiRes);
  bool HiRes();
  size_t ImageFileCount();
  // For callers that need several operations as one step.
  std::recursive_mutex& Lock() { return lock_; }

  // The directory of a bundle, every field converted from big-endian; false
  // for a file that is not a whole bundle directory. fileSize, when given,
  // receives the file's size.
  static bool ReadBundleDirectory(const char* path, std::vector<ZqBundleEntry>* entries,
                                  uint64_t* fileSize = nullptr);

 private:
  struct BundleImage {
    std::shared_ptr<const std::string> path;  // one copy for all entries of a bundle
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t rows = 1;
    uint32_t columns = 1;
    ZqImage* image = nullptr;  // the cache's reference
  };
  struct LooseImage {
    std::string name;
    std::optional<std::string> folder;
    int32_t scale = 1;
    bool registered = true;
    ZqImage* image = nullptr;
  };

  ZqImageDB() = default;
  ~ZqImageDB();
  ZqImage* LoadEntry(BundleImage& entry);
  void PurgeLocked();

  std::recursive_mutex lock_;
  std::array<std::forward_list<LooseImage>, 128> loose_;
  std::optional<std::string> baseFolder_;
  std::map<uint32_t, std::unique_ptr<BundleImage>> bundles_;
  bool hiRes_ = false;
};
