// The resource-bundle builder: turns a description of graphs, programs,
// models, nodes, parameters, outputs and attributes into the engine's three
// resource files, the image pack, the model database and the named-entry
// index. Records are laid out with the engine's own encoders, so the builder
// and the engine's readers share one definition of every layout.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "tools/graph_image_writer/graph_image_writer.h"
#include "tools/program_image_writer/program_image_writer.h"

namespace iw::bundle {

struct Attribute {
  int32_t id = 0;
  uint32_t kind = 0;
  uint32_t value = 0;
};

struct Parameter {
  int32_t id = 0;
  int32_t kind = 0;        // a value kind; 3 reads the words below as float32
  int32_t inlet = 0;
  uint32_t minimum = 0;
  uint32_t maximum = 0;
  uint32_t defaultValue = 0;
  std::vector<Attribute> attributes;
};

struct Output {
  int32_t id = 0;
  int32_t kind = 0;
  int32_t valueIndex = 0;
  uint32_t minimum = 0;
  uint32_t maximum = 0;
  std::vector<Attribute> attributes;
};

// A node of the node record table. Its model choices are model record
// indexes; with exactly one choice that index is also the node's single
// model.
struct Node {
  int32_t type = 0;
  uint32_t port = 0;
  std::vector<uint32_t> choices;
  std::vector<Attribute> attributes;
};

struct Model {
  int32_t id = 0;
  bool loadable = true;
  uint32_t image = 0;              // image pack entry of the model's program image
  std::vector<uint32_t> children;  // node record table indexes, copied into the model's child table
  std::vector<Parameter> parameters;
  std::vector<Output> outputs;
  std::vector<Attribute> attributes;
};

// An image pack entry: a graph or a program written by their writers, or
// words that are already an image.
using Image = std::variant<graph_image::Writer, program_image::Writer, std::vector<uint32_t>>;

struct Description {
  std::vector<Image> images;       // entry 0 is the graph every engine loads
  std::vector<Model> models;
  std::vector<Node> nodes;
  std::vector<std::string> names;  // the named-entry index, in entry order
  uint32_t headerPair[2] = {0, 0};
};

struct Files {
  std::vector<uint8_t> imagePack;
  // The named-entry index sits inside the database at the offset its header
  // names, so one file can serve as both the kind-1 and the kind-2 stream.
  std::vector<uint8_t> modelDatabase;
  // The kind-2 stream of its own: the database's header, then the index at
  // the same offset.
  std::vector<uint8_t> entryIndex;
};

// Where the builder put things, for checks that damage chosen bytes.
struct Layout {
  uint32_t entryIndexOffset = 0;
  uint32_t modelTable = 0;
  uint32_t nodeTable = 0;
};

// Fills graph sizes through sizes. -> false with a message in error when a
// reference is out of range, a graph cannot be sized or a name is too long.
bool build(Description& description, const graph_image::BlockSizes& sizes, Files& out, std::string& error,
           Layout* layout = nullptr);

// Reads a JSON description (format in engine/resources/README.md).
// -> false with a message in error.
bool parseDescription(const std::string& json, Description& out, std::string& error);

}  // namespace iw::bundle
