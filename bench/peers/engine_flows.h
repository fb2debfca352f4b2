// Our engine as the peers' benchmark runs it: the shipped bundle, a
// cabinet package with one cabinet, and one instance per flow, each loaded
// with an engine preset image that keeps only the positions asked for.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/interface/torsacore.h"
#include "engine/runtime/testing/memory_stream.h"
#include "plugin/core/params/param_dictionary.h"

// Decaying noise of 2048 taps in every response of the cabinet package's
// grid: the engine convolves whatever the response holds, so its cost is
// that of a real cabinet.
std::vector<float> CabinetGrid();

// The dictionary's engine preset image with every slot position but those
// in keep emptied (the path ends, the split and the join stay). -> false
// when the dictionary does not build.
bool FlowImage(const QvParamDictionary& dictionary, std::initializer_list<int32_t> keep,
               TorsaCore_Preset_Image* image);

// The shipped cabinet the package carries: Ulvo's default cabinet type,
// catalogue model 500.
constexpr int32_t kCabinetModel = 500;

struct NamedFlowImage {
  std::string name;
  std::unique_ptr<TorsaCore_Preset_Image> image;
};

// The comparison's flows, in the order it runs them: "frame", "amp",
// "cabinet", "reverb", "ours" (all three) and "full_preset". One that does
// not build is reported on standard error and left out.
std::vector<NamedFlowImage> ComparisonFlowImages();

class EngineFlows {
 public:
  // Starts the engine on the bundle in bundleDir; the package holds the
  // cabinet of the catalogue model cabinetModelId. ok() tells whether it
  // started.
  EngineFlows(const std::string& bundleDir, int32_t cabinetModelId);
  ~EngineFlows();
  EngineFlows(const EngineFlows&) = delete;
  EngineFlows& operator=(const EngineFlows&) = delete;

  bool ok() const { return started_; }
  const std::string& why() const { return why_; }

  // A new instance playing the image. -> its number for Render, or -1.
  int32_t Add(const TorsaCore_Preset_Image& image);
  // Mono in, stereo out, at 48000 Hz.
  void Render(int32_t flow, const float* in, float* left, float* right, int32_t frames);

 private:
  // What the engine reads an instance's resources through, for as long as
  // the instance lives.
  struct Instance {
    std::unique_ptr<MemoryStream> streams[3];
    std::vector<uint8_t>* package = nullptr;
    TorsaCore_Resource_Source source{};
    int32_t index = -1;
  };

  std::string dir_;
  std::vector<uint8_t> files_[3];  // image pack, model database, entry index
  std::vector<uint8_t> package_;
  std::vector<std::unique_ptr<Instance>> instances_;
  bool started_ = false;
  std::string why_;
};
