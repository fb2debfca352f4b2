// The index make_art.py writes beside its PNGs, read into pack entries:
//   {"entries": [{"id": 1000, "name": "knob_large", "file": "knob_large.png",
//                 "rows": 8, "columns": 8, "hires_of": 1000 (copies only),
//                 ...}, ...]}
// Other fields (sizes, kind, frames) are for checks and people; the packer
// reads sizes from the PNGs themselves.
#pragma once

#include <string>
#include <vector>

#include "tools/image_bundle/pack_entry.h"

namespace iw::image_bundle {

// False with a message naming the entry and the field at fault.
bool readPackIndex(const std::string& path, std::vector<PackEntry>& out, std::string& error);

}  // namespace iw::image_bundle
