// Test images of chunk files, built byte by byte in either byte order, so a
// test states exactly the layout it reads.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class ChunkImage {
 public:
  explicit ChunkImage(bool bigEndian = false) : big_(bigEndian) {}

  ChunkImage& Id(const char* four) {
    bytes.insert(bytes.end(), four, four + 4);
    return *this;
  }
  ChunkImage& U16(uint16_t v) {
    return big_ ? Raw({uint8_t(v >> 8), uint8_t(v)}) : Raw({uint8_t(v), uint8_t(v >> 8)});
  }
  ChunkImage& U32(uint32_t v) {
    return big_ ? Raw({uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)})
                : Raw({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  }
  ChunkImage& Raw(std::initializer_list<uint8_t> b) {
    for (const uint8_t v : b) bytes.push_back(v);
    return *this;
  }
  ChunkImage& Raw(const std::vector<uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  ChunkImage& Text(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  ChunkImage& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  // A whole chunk; pad adds the zero byte after an odd body.
  ChunkImage& Chunk(const char* id, const std::vector<uint8_t>& body, bool pad = true) {
    Id(id).U32(static_cast<uint32_t>(body.size())).Raw(body);
    if (pad && body.size() % 2 != 0) Zeros(1);
    return *this;
  }
  ChunkImage& Chunk(const char* id, const std::string& body, bool pad = true) {
    return Chunk(id, std::vector<uint8_t>(body.begin(), body.end()), pad);
  }
  // Opens a group; Close patches its size to cover what follows.
  ChunkImage& Open(const char* id, const char* form) {
    open_.push_back(bytes.size());
    return Id(id).U32(0).Id(form);
  }
  ChunkImage& Close() {
    const size_t at = open_.back();
    open_.pop_back();
    return SetU32(at + 4, static_cast<uint32_t>(bytes.size() - at - 8));
  }
  ChunkImage& SetU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (big_ ? 24 - 8 * i : 8 * i));
    return *this;
  }

  std::vector<uint8_t> bytes;

 private:
  bool big_;
  std::vector<size_t> open_;
};

// The body of a plain "fmt " chunk (16 bytes, or 18 with a zero cbSize).
inline std::vector<uint8_t> WavFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                      bool withExtraSize = false) {
  ChunkImage f;
  f.U16(tag).U16(channels).U32(rate).U32(rate * channels * bits / 8).U16(uint16_t(channels * bits / 8)).U16(bits);
  if (withExtraSize) f.U16(0);
  return f.bytes;
}
