// CRC-32 of ISO-HDLC, as zlib and PNG compute it (reflected polynomial
// 0x04C11DB7, register 0xFFFFFFFF, final complement).
#pragma once

#include <cstdint>

// Zero bytes give 0.
uint32_t QvCrc32(const uint8_t* data, uint64_t length);
