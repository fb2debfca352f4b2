// One model description as its text file gives it: what the model is in the
// catalogue, the parameters the engine and the host see, the blocks it runs
// and the controls that drive them. Reading resolves the template a file
// extends and checks each member's shape; what a model must agree with
// elsewhere (the catalogue, the block registry, the host groups) is checked
// by the compiler.
#pragma once

#include <json/json.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/bundle/bundle.h"

namespace iw::models {

// Value kinds as the engine numbers them.
enum ValueKind : int32_t { kBool = 1, kInt = 2, kFloat = 3, kArray = 6 };

// The six value converters a host row may carry to an engine-only row.
enum class Converter : int32_t {
  kNone = 0,
  kStepToFloat = 1,
  kNoteValue = 2,
  kToBool = 3,
  kTrackingMode = 4,
  kFilterSwitch = 5,
  kAngle = 6,
};

// A value of a parameter's kind as its 32-bit word (a float's bits for
// floats, 0 or 1 for bools).
struct Range {
  uint32_t min = 0;
  uint32_t max = 0;
  uint32_t def = 0;

  bool operator==(const Range&) const = default;
};

// A host row that reaches an engine-only parameter through a converter.
struct HostLink {
  uint32_t host = 0;
  int32_t kind = kFloat;
  Range range;
};

struct Parameter {
  std::string name;
  int32_t id = 0;  // the engine parameter id in the model database
  int32_t kind = kFloat;
  Range range;
  std::string unit;
  std::vector<uint32_t> hosts;  // host rows that carry the value directly
  bool engineOnly = false;      // an engine-only row, reached through links
  std::vector<HostLink> links;
  Converter converter = Converter::kNone;
  std::vector<bundle::Attribute> attributes;
};

// A host row with no engine parameter behind it.
struct HostRow {
  uint32_t host = 0;
  int32_t kind = kBool;
  Range range;
};

// A reference to a channel: input k of the model, output k of a block, or the
// zero channel.
struct Ref {
  enum Kind { kInput, kBlock, kZero };
  Kind kind = kInput;
  std::string block;
  int32_t index = -1;  // -1: the block's own channel (its instance's for dual blocks)
};

struct BlockUse {
  std::string name;
  std::string block;  // registry name without "QvSPB_", or a type id as text
  std::vector<Ref> in;
  bool inGiven = false;
  int32_t channels = 1;  // instances of a one-channel block, one per channel
  std::vector<std::pair<uint32_t, uint32_t>> set;  // fixed parameters {index, word}
  std::string resource;
  std::string circuit;   // a named tone-stack circuit
  Json::Value network;   // the circuit's components, for the tools that design it (null when absent)
};

enum class Law { kDirect, kLinear, kDecibel, kExponential, kTable, kSwitch };

// A control node of the model's program beyond those its parameters and
// controls make: a source of values over time (an oscillator) or a node that
// combines several controls (a product, a switch).
struct NodeUse {
  std::string name;
  uint32_t type = 0;     // the control-node type id
  uint32_t outlets = 1;
  // Creation arguments: {int?, value}, or the port of one of the model's
  // blocks where `ports` names one at the same place.
  std::vector<std::pair<bool, double>> args;
  std::vector<std::string> ports;
};

// What drives a block parameter or a node inlet: a parameter (or, with
// `source`, an outlet of one of the model's nodes) through a law.
struct Control {
  std::string param;
  std::string source;      // a node of the model instead of a parameter
  uint32_t sourceOutlet = 0;
  std::string block;       // a block, or a node of the model: then `index` is its inlet
  uint32_t index = 0;
  Law law = Law::kDirect;
  double from[2] = {0, 0};
  bool fromGiven = false;
  double to[2] = {0, 0};
  bool toGiven = false;
  std::vector<double> points;                  // the 65 points of a table law
  std::vector<std::pair<bool, double>> values;  // switch values: {int?, value}
  bool asInt = false;
};

struct Meter {
  int32_t id = 0;
  int32_t valueIndex = 0;
  std::string block;  // a peak meter of the model's blocks
  float min = -60.0f;
  float max = 0.0f;
};

struct ModelFile {
  std::string file;  // the name the errors give
  int32_t id = -1;
  int32_t kind = -1;
  std::string name;
  std::string group;
  std::string category;
  bool pending = false;
  std::string table;      // "own", "cabinet", "room" or "" (no descriptor table)
  bool special = false;   // loads into the special container
  std::vector<uint32_t> hostGroups;
  std::vector<Parameter> parameters;
  std::vector<HostRow> hostRows;
  std::vector<BlockUse> blocks;
  std::vector<Ref> outputs;
  std::vector<std::pair<std::string, std::array<uint32_t, 3>>> resources;
  std::vector<NodeUse> nodes;
  std::vector<Control> controls;
  std::vector<Meter> meters;
  std::vector<bundle::Attribute> attributes;
  Json::Value ui;  // null when absent
};

// Reads `path` (after merging the templates it extends from `templateDir`).
// -> false with "file: key: reason" in error.
bool readModelFile(const std::string& path, const std::string& templateDir, ModelFile& out, std::string& error);

// Parses one JSON text strictly (no comments, no duplicate keys).
bool parseJson(const std::string& text, Json::Value& out, std::string& error);
bool readText(const std::string& path, std::string& out);

const char* converterName(Converter c);

}  // namespace iw::models
