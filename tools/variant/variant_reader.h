// Reading a variant description folder into a VariantSource.
#pragma once

#include <string>

#include "tools/variant/variant_source.h"

namespace iw::variant {

// -> true with out filled; false with error naming the file, the key and
// the reason of the first fault (unknown keys, wrong types, bad ids).
bool readVariant(const std::string& dir, VariantSource& out, std::string& error);

// The same from the four texts, for tests; file names in messages are the
// ones the folder would have.
bool readVariantTexts(const std::string& parameters, const std::string& defaults, const std::string& neutral,
                      const std::string& variant, VariantSource& out, std::string& error);

}  // namespace iw::variant
