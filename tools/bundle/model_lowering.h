// Lowers one model description onto the engine's own records: its blocks
// become a subgraph template of the graph image (input terminal, the blocks
// on channels of their own, wires where a block's inputs or the outputs are
// not side by side, output terminal), its parameters and controls a control
// program of holder, law and sink nodes, and its meters listeners that post
// the block readings in decibels under their value indexes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/bundle/bundle.h"
#include "tools/bundle/model_file.h"

namespace iw::models {

struct BlockType {
  uint32_t type = 0;
  int32_t inputs = 0;
  int32_t outputs = 0;
};

// Finds a registry block by its name without "QvSPB_" (or its type id as
// text); false when there is none.
using BlockLookup = std::function<bool(const std::string& name, BlockType& out)>;

// A named tone-stack circuit: the block type it is designed for and the
// set-parameter calls that load it, in order.
struct Circuit {
  uint32_t type = 0;
  std::vector<std::pair<uint32_t, uint32_t>> calls;
};
using Circuits = std::map<std::string, Circuit>;

struct Lowered {
  graph_image::Template tmpl;
  program_image::Instance root;                       // port paths start at the model's own port
  std::vector<program_image::ValueBinding> defaults;  // each parameter's default, through its inlet
  std::vector<bundle::Parameter> parameters;
  std::vector<bundle::Output> outputs;
};

// inputs and outputs: the channels the model's host hands it and takes back.
// portPrefix: the path from the port the program is bound to down to the
// model's own port ({} when the program is bound to that port).
bool lowerModel(const ModelFile& m, uint32_t inputs, uint32_t outputs, const BlockLookup& blocks,
                const Circuits& circuits, const std::vector<uint32_t>& portPrefix, Lowered& out, std::string& error);

// The circuits of the tone-stack design tables file.
bool readCircuits(const std::string& path, Circuits& out, std::string& error);

}  // namespace iw::models
