// The plug-in core's engine parameter descriptors, made from the same model
// descriptions as the engine's model records: one table per model that has
// its own, one shared by all cabinets and one by all rooms. Rows name a host
// id (or an engine-only row), the engine parameter index that carries the
// value, its kind and range, and, for a host row that reaches an engine-only
// row, the link and its converter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bundle/model_file.h"

namespace iw::models {

// Engine-only row n has the id kEngineOnlyBase + n.
constexpr uint32_t kEngineOnlyBase = 0xffff0000u;

struct DescriptorRow {
  uint32_t paramId = 0;
  int32_t engineIndex = -1;
  int32_t kind = kFloat;
  Range range;
  int32_t linkId = -1;
  Converter converter = Converter::kNone;

  bool operator==(const DescriptorRow&) const = default;
};

struct DescriptorTable {
  int32_t model = -1;  // the engine model number (catalog index), -1 for a shared table
  std::string name;    // "cabinet", "room", or the model file
  std::vector<DescriptorRow> rows;
  uint32_t engineParams = 0;
};

// The rows of one model; checks host ids against the model's host groups,
// the kinds a link joins and the converters. -> false with "file: key:
// reason" in error.
bool describeModel(const ModelFile& m, std::vector<DescriptorRow>& rows, uint32_t& engineParams, std::string& error);

// The last id of a host group, or -1 for a group that has none.
int64_t hostGroupLastId(uint32_t group);

// model_tables.cpp for the plug-in core.
std::string tablesSource(const std::vector<DescriptorTable>& tables);

}  // namespace iw::models
