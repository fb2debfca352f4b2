// A processor set up at 48 kHz in blocks of 256 and started, whose engine
// stage negates its input, so that processed and dry blocks tell apart. The
// start-up dip is rendered away before a test begins.
#pragma once

#include <cmath>
#include <vector>

#include "plugin/core/testing/render_stage.h"
#include "processor_fixture.h"

namespace processortest {

constexpr uint32_t kBlock = 256;

struct Stereo {
  explicit Stereo(uint32_t frames = kBlock, float phase = 0.0f) : left(frames), right(frames) {
    for (uint32_t i = 0; i < frames; ++i) {
      left[i] = 0.5f * std::sin(0.05f * static_cast<float>(i) + phase);
      right[i] = 0.25f * std::cos(0.031f * static_cast<float>(i) + phase);
    }
  }
  float* ch[2] = {nullptr, nullptr};
  float** Ptrs() {
    ch[0] = left.data();
    ch[1] = right.data();
    return ch;
  }
  std::vector<float> left;
  std::vector<float> right;
};

struct AudioFixture : ProcessorFixture {
  void Ready(uint32_t numIn, uint32_t numOut, bool start = true) {
    processor = std::make_unique<QvPluginProcessor2>(0, &shell, numIn, numOut);
    processor->SetHistory(&history);
    ASSERT_EQ(processor->SetupProcessing(48000.0f, kBlock, numIn, numOut, false), 0);
    renderstage::TheStage().mode = renderstage::Mode::kNegate;
    renderstage::TheStage().record = false;
    if (!start) return;
    StartQuietly();
    CloseEchoWindow();
    Stereo in;
    Stereo out;
    for (uint32_t done = 0; done < 24000 + kBlock; done += kBlock) RenderLocked(in.Ptrs(), out.Ptrs());
  }
  int32_t RenderLocked(float** in, float** out, uint32_t frames = kBlock) {
    processor->Lock();
    const int32_t r = processor->Render(in, out, frames, false);
    processor->Unlock();
    return r;
  }
  void SetBypass(bool on) { ASSERT_GE(Set(kQvIdMasterBypass, B(on), kQvChangeSingle), 0); }

  renderstage::Staged staged;
};

}  // namespace processortest
