// ResourceFile: the resource bundle "Resources.bin" the engine's three
// resource streams read from. Little-endian: "IWBUNDLE", uint32 version 1,
// uint32 entry count, then per entry {uint32 kind, offset (from the file's
// start), length, CRC-32 of the entry's bytes}, then the bytes. The data is
// plain, so each entry's block source reads the file at offset + position.
//
// Every entry's CRC is checked at open, so a damaged bundle is refused before
// an engine reads from it.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"
#include "plugin/core/adapter/resource_entry.h"

// Codes of binding the engine's resources.
constexpr int32_t kQvResourceUnknownKind = -1400;
constexpr int32_t kQvResourceBadEntry = -1401;  // also a bundle that is not one, or is damaged
constexpr int32_t kQvResourceBadCount = -1402;
constexpr int32_t kQvResourceEngineNotReady = -1403;

class ResourceFile {
 public:
  static constexpr uint32_t kMaxEntries = 8;
  static constexpr uint32_t kVersion = 1;
  static constexpr uint32_t kHeaderBytes = 16;
  static constexpr uint32_t kEntryBytes = 16;

  ResourceFile();
  ~ResourceFile();
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  // -> 0; the file's error (kQvFileNotFound, ...) when it cannot be opened
  // or read; kQvResourceBadEntry for a wrong magic or version, a table or
  // entry past the file's end, or an entry whose CRC differs. A bundle naming
  // more than kMaxEntries entries opens with its count and no entries.
  int32_t Open(const QvString& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // The entry count the bundle's header gives.
  uint32_t GetCount() const { return count_; }
  // -> entry i, or null when the bundle holds none there
  const QvResourceEntry* GetEntry(uint32_t i) const;

 private:
  class FileSource : public IQvResourceBlockSource {
   public:
    int32_t Restart() override { return 0; }
    int32_t ReadBlock(uint32_t sourcePos, uint32_t n, uint8_t* dst, int32_t* produced) override;

    int fd = -1;
    uint64_t offset = 0;
    uint32_t length = 0;
  };

  int32_t ReadAt(uint64_t at, void* into, uint64_t n) const;
  int32_t CheckCrc(uint64_t offset, uint32_t length, uint32_t expected) const;

  int fd_ = -1;
  uint32_t count_ = 0;
  uint32_t held_ = 0;
  QvResourceEntry entries_[kMaxEntries];
  FileSource sources_[kMaxEntries];
};
