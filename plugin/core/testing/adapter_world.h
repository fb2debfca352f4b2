// The install root every adapter test of this program shares: a temporary
// folder standing in for IRONWAKE_INSTALL_ROOT, holding the Vorn data folder
// with the built Resources.bin and a cabinet package of one cabinet. The
// engine library is started on it once for the whole program and shut down
// at its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/interface/torsacore.h"

namespace adapterworld {

constexpr const char* kProduct = "Vorn";

std::string Root();
// Ends in a separator.
std::string DataFolder();
std::string ResourcesPath();
std::string CupboardPath();

// The three bundle files, kind 0, 1 and 2.
const std::vector<uint8_t>& StreamBytes(uint32_t kind);
const std::vector<uint8_t>& GoodResources();
const std::vector<uint8_t>& Cupboard();

// Puts other bytes in place of Resources.bin, or the good ones back.
void WriteResources(const std::vector<uint8_t>& bytes);
void RestoreResources();
void RemoveCupboard();
void RestoreCupboard();

// An engine resource source over the bundle files in memory, for instances
// the tests make without an adapter. Many may share the bytes.
class MemorySource {
 public:
  MemorySource();
  MemorySource(const MemorySource&) = delete;
  MemorySource& operator=(const MemorySource&) = delete;
  const TorsaCore_Resource_Source* Get() const { return &source_; }

 private:
  struct Stream {
    TorsaCore_Stream stream;
    const std::vector<uint8_t>* bytes;
    uint64_t position;
  };
  static int64_t Read(TorsaCore_Stream* s, void* buffer, uint64_t n);
  static int64_t Write(TorsaCore_Stream*, const void*, uint64_t) { return -3; }
  static TorsaCore_Result Seek(TorsaCore_Stream* s, int64_t offset, int32_t whence);
  static TorsaCore_Result Flush(TorsaCore_Stream*, int32_t) { return 0; }
  static const TorsaCore_Stream_Ops kOps;

  Stream streams_[3];
  TorsaCore_Resource_Source source_;
};

}  // namespace adapterworld
