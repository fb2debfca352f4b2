// The tables as text: ui_tables_<v>.json (every entry and row, for the
// checks) and ui_tables_<v>.cpp (the K47ControlRow arrays and the skin-entry
// data of the pedal, post-effect and amp tables, counts beside pointers).
#pragma once

#include <string>

#include "tools/skin_tables/skin_tables.h"

namespace iw::skin {

std::string tablesJson(const VariantTables& t);
std::string tablesCpp(const VariantTables& t);

}  // namespace iw::skin
