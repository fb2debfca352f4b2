// A variant description as read from variants/<name>/: parameters.json
// (the host rows in host order), defaults.json and neutral.json (one value
// per id, the same ids in the same order) and variant.json (the product and
// the models it places).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/interface/torsacore.h"

namespace iw::variant {

struct Row {
  std::string at;  // where the row stands, for messages
  uint32_t id = 0;
  // The name as given, or composed from the group model's display name:
  // "<model> - <control>", or the display name alone for a model's
  // on/off row.
  std::string name;
  std::string control;
  bool modelName = false;
  std::string unit;
  std::string formatter;  // "" or one of the formatter names
  std::vector<std::string> options;
  double scale = 1.0;
  double offset = 0.0;
  bool hasRange = false;  // a processor row's own kind and range
  TorsaCore_Param_Value min{}, max{}, def{};
};

struct Entry {
  std::string at;
  uint32_t id = 0;
  TorsaCore_Param_Value value{};
};

struct ModelName {
  int32_t model = -1;
  std::string name;
};

struct FixedModel {
  int32_t position = -1;
  int32_t model = -1;
  bool placed = false;
  uint8_t enabled = 0;
};

struct AmpGroup {
  int32_t model = -1;
  uint32_t group = 0;
};

// The host ids one panel of the variant's editor binds, by the panel's
// placeholder name.
struct PanelIds {
  std::string panel;
  std::vector<uint32_t> ids;
};

struct VariantSource {
  std::string dir;
  int32_t product = 0;
  std::string productName;
  std::vector<std::string> presetExtensions;
  std::vector<Row> rows;
  std::vector<Entry> defaults;
  std::vector<Entry> neutral;
  std::vector<ModelName> modelNames;
  std::vector<FixedModel> fixedModels;
  int32_t otherPositionModel = -1;
  int32_t splitPosition = 0;
  int32_t joinPosition = 0;
  int32_t defaultAmpType = -1;      // what defaults.json holds for 0xb00
  int32_t defaultCabinetType = -1;  // and for 0xb01
  std::vector<AmpGroup> ampGroups;
  std::vector<uint32_t> pedalGroups;
  std::vector<uint32_t> postGroups;
  std::vector<PanelIds> panels;
};

// The formatter names the descriptions use, with the function each stands
// for; "time" is the Ulvo variant's own (its library is linked by the
// variant that names it).
struct FormatterName {
  const char* name;
  const char* function;
};
extern const FormatterName kFormatterNames[7];

}  // namespace iw::variant
