// Writes a ZQIM bundle from PNG files. Every entry is checked before a byte
// is written: ids (duplicates, bit 31 only on double-resolution copies),
// that each file is a PNG, that its frame grid divides its size, and that the
// whole fits the format's 32-bit offsets. The bundle is written to a
// temporary file beside the target and renamed over it, so that a failed
// run leaves no half bundle behind.
#pragma once

#include <string>
#include <vector>

#include "tools/image_bundle/pack_entry.h"

namespace iw::image_bundle {

// baseDir is where relative file names are taken from. On failure the
// message names the entry (or entries) at fault and nothing is written.
bool writeBundle(const std::string& bundlePath, std::vector<PackEntry> entries, const std::string& baseDir,
                 std::string& error);

}  // namespace iw::image_bundle
