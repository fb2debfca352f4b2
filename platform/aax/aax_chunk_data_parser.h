// The control-state chunk's content: named int32 and float32 values.
//
// Layout, all little-endian:
//   uint32 magic 'elck', uint32 layout version (1), uint32 value count,
//   then per value: uint8 id length n (1..31), n id bytes, uint8 type
//   (0 int32, 1 float32), 4 value bytes.
// A value whose id repeats an earlier one is kept once, the later wins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/aax/aax_chunk.h"
#include "platform/aax/aax_types.h"

class AAX_CChunkDataParser {
 public:
  static constexpr AAX_CTypeID kMagic = AAX_FourCC('e', 'l', 'c', 'k');
  static constexpr uint32_t kLayoutVersion = 1;

  void Clear() { values_.clear(); }
  void AddInt32(const char* name, int32_t value);
  void AddFloat(const char* name, float value);
  bool FindInt32(const char* name, int32_t* value) const;
  bool FindFloat(const char* name, float* value) const;
  uint32_t NumValues() const { return static_cast<uint32_t>(values_.size()); }

  // Bytes the data takes.
  int32_t GetChunkDataSize() const;
  // Writes the data and its size; the chunk has room for GetChunkDataSize
  // data bytes. -> 0, AAX_ERROR_NULL_OBJECT for no chunk
  AAX_Result GetChunkData(AAX_SPlugInChunk* chunk) const;
  // Reads a chunk from outside (a project file): every length is checked
  // against its size. -> 0 with the values replaced, or
  // AAX_ERROR_NULL_OBJECT / AAX_ERROR_INCORRECT_CHUNK_SIZE with them kept
  AAX_Result LoadChunk(const AAX_SPlugInChunk* chunk);

 private:
  struct Value {
    std::string name;
    bool isFloat;
    int32_t i;
    float f;
  };
  void Add(const char* name, const Value& value);
  const Value* Find(const char* name, bool isFloat) const;
  std::vector<Value> values_;
};
