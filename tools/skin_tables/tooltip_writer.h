// The model panels' hover hints, as the editor's tooltip table holds them:
// key "<panel id>.<control id>"; a switch's second widget names its control
// (a four-character entry is looked up again under that id).
#pragma once

#include <string>

#include "tools/skin_tables/skin_tables.h"

namespace iw::skin {

// The variant's model-panel tooltips as a JSON object, keys sorted.
std::string tooltipsJson(const VariantTables& t);

}  // namespace iw::skin
