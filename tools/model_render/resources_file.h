// Reads Resources.bin into the three resource streams an engine instance
// takes, checking each entry's kind, place and CRC-32.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IwResourceEntries {
  std::vector<uint8_t> entries[3];  // by kind: image pack, model database, named-entry index
};

// false with the reason in error when the file is not a well-formed container.
bool iw_readResources(const std::string& path, IwResourceEntries& out, std::string& error);
