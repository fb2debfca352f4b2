// The model compiler: the frame (graph, application program, DSP nodes and
// containers) and one description per catalogue model become one bundle
// description, the plug-in core's descriptor tables and the editor's model
// list, so that the engine's model records and the core's tables come from
// the same text. Any fault in a description stops it with the file, the key
// and the reason.
#pragma once

#include <string>
#include <vector>

#include "tools/bundle/bundle.h"
#include "tools/bundle/descriptor_tables.h"
#include "tools/bundle/model_file.h"

namespace iw::models {

struct CompileOptions {
  std::string circuits;  // the tone-stack design tables; empty: no circuits
};

struct Compiled {
  bundle::Description description;
  std::vector<DescriptorTable> tables;
  std::string modelsJson;
  std::vector<ModelFile> models;  // by model id
};

// Reads DIR/frame.json and every other DIR/*.json (templates from
// DIR/templates).
bool compileModels(const std::string& dir, const CompileOptions& options, Compiled& out, std::string& error);

// compileModels, then the three resource files, sized by the block registry.
bool buildModels(const std::string& dir, const CompileOptions& options, Compiled& compiled, bundle::Files& files,
                 std::string& error);

// The registry's block sizes, for bundle::build.
bool registryBlockSizes(uint32_t type, std::array<uint64_t, 3>& out);

}  // namespace iw::models
