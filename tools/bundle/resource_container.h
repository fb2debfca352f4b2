// Resources.bin, the container the plug-in core opens to hand the engine its
// three resource streams: "IWBUNDLE", uint32 version 1, uint32 entry count,
// then per entry {uint32 kind, offset, length, CRC-32 of the bytes}, then the
// entries' bytes, all little-endian. Kind 0 is the image pack, 1 the model
// database and 2 the named-entry index. The data is plain: no cipher, no key.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/bundle/bundle.h"

namespace iw::bundle {

constexpr char kContainerMagic[8] = {'I', 'W', 'B', 'U', 'N', 'D', 'L', 'E'};
constexpr uint32_t kContainerVersion = 1;
constexpr uint32_t kContainerHeaderBytes = 16;
constexpr uint32_t kContainerEntryBytes = 16;

std::vector<uint8_t> writeContainer(const Files& files);

}  // namespace iw::bundle
