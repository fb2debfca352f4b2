/*
 * Moves an effect's chunks into and out of a byte file. Saving gathers the whole file in memory
 * with Put32 and writes it in one go at the end; restoring reads the whole file first, then walks
 * it with Get32 and a single running offset. Both directions build each record in zeroed storage
 * from RecordOf and fill in its size and id before the effect sees it.
 */
#include "platform/aax/mock_host/chunk_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace aaxhost {

namespace {

// The limit also keeps every accepted size well inside int32_t, so the casts to the record's
// signed fSize cannot turn negative.
constexpr uint32_t kMaxFileChunkBytes = 1u << 24;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Needs at <= in.size(), or the unsigned subtraction wraps. On failure at and v stay as they were.
// The bytes 1, 2, 0, 0 give 2 * 256 + 1 = 513.
bool Get32(const std::vector<uint8_t>& in, size_t& at, uint32_t& v) {
  if (in.size() - at < 4) return false;
  v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | in[at + static_cast<size_t>(i)];
  at += 4;
  return true;
}

// A record with room for size data bytes, aligned as a host's.
std::vector<uint64_t> RecordOf(uint32_t size) {
  // The + 1 makes up for the division rounding down: 25 bytes in all take 25 / 8 + 1 = 4 words,
  // which is 32 bytes.
  return std::vector<uint64_t>((kAAX_PlugInChunkHeaderBytes + size) / 8 + 1, 0);
}

bool Fail(std::string& error, const std::string& why) {
  error = why;
  return false;
}

}  // namespace

bool SaveChunks(const AAX_CMonolithicParameters& effect, const std::string& path, std::string& error) {
  int32_t count = 0;
  if (effect.GetNumberOfChunks(&count) != AAX_SUCCESS || count < 0) return Fail(error, "no chunk count");
  std::vector<uint8_t> file;
  Put32(file, static_cast<uint32_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    AAX_CTypeID id = 0;
    uint32_t size = 0;
    if (effect.GetChunkIDFromIndex(k, &id) != AAX_SUCCESS) return Fail(error, "no id for a chunk index");
    if (effect.GetChunkSize(id, &size) != AAX_SUCCESS || size > kMaxFileChunkBytes)
      return Fail(error, "no size for a chunk");
    std::vector<uint64_t> storage = RecordOf(size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
    chunk->fSize = static_cast<int32_t>(size);
    chunk->fChunkID = id;
    const AAX_Result r = effect.GetChunk(id, chunk);
    if (r != AAX_SUCCESS) return Fail(error, "GetChunk failed with " + std::to_string(r));
    // An effect may fill less than it announced, and the smaller size is what gets saved. A larger
    // one would make the insert below read past the record.
    if (chunk->fSize < 0 || static_cast<uint32_t>(chunk->fSize) > size) return Fail(error, "a chunk grew");
    Put32(file, id);
    Put32(file, static_cast<uint32_t>(chunk->fSize));
    file.insert(file.end(), chunk->fData, chunk->fData + chunk->fSize);
  }
  // Opened only when every chunk is in hand, so a failed call above leaves an earlier file at path
  // untouched.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) return Fail(error, "cannot write " + path);
  return true;
}

bool RestoreChunks(AAX_CMonolithicParameters& effect, const std::string& path, std::vector<AAX_Result>& results,
                   std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot read " + path);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  uint32_t count = 0;
  if (!Get32(file, at, count)) return Fail(error, "no chunk count in " + path);
  // No memory is reserved from count, so one that is too large simply runs out of bytes and fails
  // below. Chunks handed over before that stay applied and keep their entries in results.
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t id = 0;
    uint32_t size = 0;
    if (!Get32(file, at, id) || !Get32(file, at, size) || size > kMaxFileChunkBytes || file.size() - at < size)
      return Fail(error, "a chunk runs past the end of " + path);
    std::vector<uint64_t> storage = RecordOf(size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
    chunk->fSize = static_cast<int32_t>(size);
    chunk->fChunkID = id;
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + size),
              chunk->fData);
    at += size;
    results.push_back(effect.SetChunk(id, chunk));
  }
  return true;
}

}  // namespace aaxhost
