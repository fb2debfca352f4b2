// One processor component of the Vorn variant on a host-kit context, its
// core calls recorded, with a peer that records what the component sends.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/vst3/testing/component_handler.h"
#include "platform/vst3/testing/host_application.h"
#include "platform/vst3/testing/host_message.h"
#include "platform/vst3/testing/kit_object.h"
#include "platform/vst3/testing/parameter_changes.h"
#include "plugin/vst3/varnholt_vst.h"

namespace componenttest {

using namespace Steinberg;
using Vst::QvVarnholtVST;

struct TempoCall {
  bool valid;
  double bpm;
};

// The core calls with a record of each, passing on to the real ones but for
// the state, which the test supplies.
class RecordingCoreCalls : public QvComponentCoreCalls {
 public:
  int32_t GetState(QvPluginProcessor2&, std::vector<uint8_t>* out) override {
    if (stateResult < 0) return stateResult;
    *out = stateBlob;
    return 0;
  }
  int32_t SetState(QvPluginProcessor2&, const uint8_t* data, uint32_t size) override {
    appliedStates.emplace_back(data, data + size);
    return stateResult;
  }
  int32_t SetHostTempo(QvPluginProcessor2& processor, bool valid, double bpm) override {
    tempoCalls.push_back({valid, bpm});
    return QvComponentCoreCalls::SetHostTempo(processor, valid, bpm);
  }
  void HandleMidiCC(QvPluginProcessor2& processor, uint8_t controller, uint8_t value) override {
    ccCalls.push_back({controller, value});
    if (onCC) onCC(processor, controller, value);
  }
  void RenderBusy(QvPluginProcessor2& processor, const float* const* in, float* const* out, uint32_t frames,
                  uint32_t numIn, uint32_t numOut, bool fadeDry) override {
    ++busyBlocks;
    QvComponentCoreCalls::RenderBusy(processor, in, out, frames, numIn, numOut, fadeDry);
  }

  std::vector<uint8_t> stateBlob;
  int32_t stateResult = 0;
  std::vector<std::vector<uint8_t>> appliedStates;
  std::vector<TempoCall> tempoCalls;
  std::vector<std::pair<uint8_t, uint8_t>> ccCalls;
  std::function<void(QvPluginProcessor2&, uint8_t, uint8_t)> onCC;
  int busyBlocks = 0;
};

// What the component sends its controller.
class RecordingPeer : public HostKit::KitObject<Vst::IConnectionPoint> {
 public:
  struct Received {
    std::string id;
    bool hasPluginParam;
    int32_t hostIndex;
    float hostValue;
  };
  tresult connect(Vst::IConnectionPoint*) override { return kResultOk; }
  tresult disconnect(Vst::IConnectionPoint*) override { return kResultOk; }
  tresult notify(Vst::IMessage* message) override;
  std::vector<Received> received;
};

// Stereo buffers of one block, input and output apart.
struct Block {
  explicit Block(uint32_t frames, int32_t inChannels = 2, int32_t outChannels = 2);
  Vst::ProcessData data{};
  Vst::AudioBusBuffers in{};
  Vst::AudioBusBuffers out{};
  std::vector<std::vector<float>> inputs;
  std::vector<std::vector<float>> outputs;
  std::vector<float*> inPointers;
  std::vector<float*> outPointers;
  Vst::ProcessContext context{};
};

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(u"Ironwake Host Kit"); }
  void TearDown() override { Release(); }

  void Make(const std::u16string& hostName);
  void Release();
  // One block through process; the test's parameter changes are emptied
  // afterwards, as a host does.
  tresult Run(Block& block);
  // The normalised value of host index i for its display value x.
  double Normalized(uint32_t index, float display) const;
  // A float row of the host table.
  uint32_t FloatRow() const;
  QvPluginProcessor2& Processor() { return *component->GetProcessor(); }

  HostKit::HostApplication* host = nullptr;
  HostKit::RecordingComponentHandler* handler = nullptr;
  RecordingPeer* peer = nullptr;
  QvVarnholtVST* component = nullptr;
  RecordingCoreCalls calls;
  HostKit::ParameterChanges* changes = nullptr;
  HostKit::ParameterChanges* outChanges = nullptr;
};

}  // namespace componenttest
