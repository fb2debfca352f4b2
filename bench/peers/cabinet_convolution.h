// The cabinet's convolution block on its own, outside any graph, so that
// the peers' benchmark can tell the convolution from the rest of the
// cabinet model (its filter, gain and the graph's copies).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/graph/block.h"

class CabinetConvolution {
 public:
  // The block placed and loaded with `taps` (tap 0 first, at most 2048),
  // its cross-fade to them finished. ok() tells whether it started.
  explicit CabinetConvolution(const std::vector<float>& taps);
  ~CabinetConvolution();
  CabinetConvolution(const CabinetConvolution&) = delete;
  CabinetConvolution& operator=(const CabinetConvolution&) = delete;

  bool ok() const { return desc_ != nullptr; }

  // frames, a whole number of the engine's 16-sample blocks, in to out.
  void Run(const float* in, float* out, int32_t frames);

 private:
  const TorsaCore_Block_Desc* desc_ = nullptr;
  TorsaCore_Engine_Audio audio_{};
  TorsaCore_Block_Ctx ctx_{};
  std::vector<float> coef_, state_, input_, output_;
};
