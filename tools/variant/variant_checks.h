// The checks a variant description must pass before it is compiled, made
// against the engine descriptor tables the plug-in core is built with.
#pragma once

#include <string>

#include "tools/variant/variant_source.h"

namespace iw::variant {

// Composes the names of the rows named after their group's model, then
// checks:
// - every row's id has a descriptor, or is a processor id;
// - an int row has as many labels as values (a label text ending in a
//   line feed, such as the delay sync lists, has one empty label more);
// - a bool row has two labels; a row's kind is its descriptor's;
// - names and units fit their 255 bytes; ids stand once;
// - the defaults and neutral tables hold the same ids in the same order,
//   each once, no processor id, each of its descriptor's kind and range;
// - the models the variant places and drives have descriptor tables, the
//   groups are groups and the switched groups are on/off ids;
// - every id an editor panel binds has a default;
// - the default amplifier and cabinet types are variant.json's, and the
//   default amplifier is one the variant drives.
// -> false with error naming the file, the key and the reason.
bool checkVariant(VariantSource& source, std::string& error);

}  // namespace iw::variant
