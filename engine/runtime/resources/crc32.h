// CRC-32 of IEEE 802.3 (reflected, polynomial 0xEDB88320, preset all ones,
// final complement), the checksum that names the entries of a resource
// container. The state holds the finished CRC of everything fed so far, so a
// buffer fed in pieces gives the same CRC as the buffer fed whole.
#pragma once

#include <cstdint>

// state := 0, the CRC of no bytes.
void util_crc32Init(uint32_t* state);
// Feeds length bytes. -> the new CRC, also left in the state
uint32_t util_crc32Update(uint32_t* state, const void* bytes, uint64_t length);
// -> the CRC in the state
uint32_t util_crc32Value(const uint32_t* state);
