/*
 * Keeps a list of named int and float values and turns it into a flat byte layout and back. Adding
 * a name already held overwrites that entry in place, so values are written in the order their
 * names first came. Saving takes two calls with no change to the list between them:
 * GetChunkDataSize for the room, then GetChunkData to fill it. LoadChunk parses into a separate
 * list and replaces the held values only once every entry has passed.
 */
#include "platform/aax/aax_chunk_data_parser.h"

#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 12;
constexpr uint32_t kMaxIdBytes = 31;

// Shifts give the same bytes on any host: 0x0102 is stored as 02 01 00 00.
void PutLe32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLe32(const uint8_t* at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
  return v;
}

}  // namespace

void AAX_CChunkDataParser::Add(const char* name, const Value& value) {
  if (name == nullptr) return;
  // The match ignores the type, so a float added under an int's name replaces it and FindInt32 no
  // longer finds that name.
  for (Value& v : values_)
    if (v.name == value.name) {
      v = value;
      return;
    }
  values_.push_back(value);
}

void AAX_CChunkDataParser::AddInt32(const char* name, int32_t value) {
  if (name == nullptr) return;
  Add(name, Value{std::string(name).substr(0, kMaxIdBytes), false, value, 0.0f});
}

void AAX_CChunkDataParser::AddFloat(const char* name, float value) {
  if (name == nullptr) return;
  Add(name, Value{std::string(name).substr(0, kMaxIdBytes), true, 0, value});
}

const AAX_CChunkDataParser::Value* AAX_CChunkDataParser::Find(const char* name, bool isFloat) const {
  if (name == nullptr) return nullptr;
  for (const Value& v : values_)
    if (v.isFloat == isFloat && v.name == name) return &v;
  return nullptr;
}

bool AAX_CChunkDataParser::FindInt32(const char* name, int32_t* value) const {
  const Value* v = Find(name, false);
  if (v == nullptr || value == nullptr) return false;
  *value = v->i;
  return true;
}

bool AAX_CChunkDataParser::FindFloat(const char* name, float* value) const {
  const Value* v = Find(name, true);
  if (v == nullptr || value == nullptr) return false;
  *value = v->f;
  return true;
}

int32_t AAX_CChunkDataParser::GetChunkDataSize() const {
  uint32_t size = kHeaderBytes;
  // Must agree with what GetChunkData writes: the id "gain" takes 1 + 4 + 1 + 4 = 10 bytes, 22
  // with the header.
  for (const Value& v : values_) size += 1 + static_cast<uint32_t>(v.name.size()) + 1 + 4;
  return static_cast<int32_t>(size);
}

AAX_Result AAX_CChunkDataParser::GetChunkData(AAX_SPlugInChunk* chunk) const {
  if (chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
  uint8_t* out = reinterpret_cast<uint8_t*>(chunk->fData);
  PutLe32(out, kMagic);
  PutLe32(out + 4, kLayoutVersion);
  PutLe32(out + 8, static_cast<uint32_t>(values_.size()));
  uint32_t at = kHeaderBytes;
  for (const Value& v : values_) {
    out[at++] = static_cast<uint8_t>(v.name.size());
    std::memcpy(out + at, v.name.data(), v.name.size());
    at += static_cast<uint32_t>(v.name.size());
    out[at++] = v.isFloat ? 1 : 0;
    uint32_t bits = static_cast<uint32_t>(v.i);
    // The float's bit pattern is stored, not a converted number, so fractions survive.
    if (v.isFloat) std::memcpy(&bits, &v.f, sizeof bits);
    PutLe32(out + at, bits);
    at += 4;
  }
  chunk->fSize = static_cast<int32_t>(at);
  return AAX_SUCCESS;
}

AAX_Result AAX_CChunkDataParser::LoadChunk(const AAX_SPlugInChunk* chunk) {
  if (chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
  // Compared as signed, before the cast below, so a negative size fails here.
  if (chunk->fSize < static_cast<int32_t>(kHeaderBytes)) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  const uint8_t* in = reinterpret_cast<const uint8_t*>(chunk->fData);
  const uint32_t size = static_cast<uint32_t>(chunk->fSize);
  if (GetLe32(in) != kMagic || GetLe32(in + 4) != kLayoutVersion) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  const uint32_t count = GetLe32(in + 8);
  std::vector<Value> read;
  uint32_t at = kHeaderBytes;
  for (uint32_t k = 0; k < count; ++k) {
    if (size - at < 1) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    const uint32_t length = in[at++];
    // at never passes size, so the subtraction can't wrap. The 5 is the type byte and the value:
    // with 22 bytes and a 4-byte id, 22 - 13 = 9 is just enough.
    if (length == 0 || length > kMaxIdBytes || size - at < length + 5) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    Value v{std::string(reinterpret_cast<const char*>(in + at), length), false, 0, 0.0f};
    at += length;
    const uint8_t type = in[at++];
    if (type > 1) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    const uint32_t bits = GetLe32(in + at);
    at += 4;
    v.isFloat = type == 1;
    if (v.isFloat) {
      std::memcpy(&v.f, &bits, sizeof v.f);
    } else {
      v.i = static_cast<int32_t>(bits);
    }
    read.push_back(v);
  }
  values_.clear();
  // Add folds repeated ids into one entry; a plain copy would keep both.
  for (const Value& v : read) Add(v.name.c_str(), v);
  return AAX_SUCCESS;
}
