// The states the session helper saves round after round, and how a test
// tells a whole one from a torn one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 8 MiB: "ST", the round as a little-endian u32, then one byte of the
// round's own value to the end.
inline std::vector<uint8_t> RoundState(uint32_t round) {
  std::vector<uint8_t> bytes(8u << 20, static_cast<uint8_t>(round * 131u + 7u));
  bytes[0] = 'S';
  bytes[1] = 'T';
  for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<uint8_t>(round >> (8 * i));
  return bytes;
}

// The round a state is whole for; 0 when it is not one of them.
inline uint32_t RoundOf(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != (8u << 20) || bytes[0] != 'S' || bytes[1] != 'T') return 0;
  const uint32_t round = static_cast<uint32_t>(bytes[2]) | static_cast<uint32_t>(bytes[3]) << 8 |
                         static_cast<uint32_t>(bytes[4]) << 16 | static_cast<uint32_t>(bytes[5]) << 24;
  return RoundState(round) == bytes ? round : 0;
}

// 1 MiB of one letter, the round's.
inline std::string RoundText(uint32_t round) { return std::string(1u << 20, static_cast<char>('a' + round % 26)); }
