// PNG files from straight 0xAARRGGBB words, for tests and benchmarks.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> ZqEncodePng(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height,
                                 bool withAlpha = true);
// A PNG whose header claims width x height, with no usable image data, for
// decoders' size limits.
std::vector<uint8_t> ZqPngHeaderOnly(uint32_t width, uint32_t height);
