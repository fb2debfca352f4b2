// One processor component of the Vorn variant on a host-kit context, with a
// peer that records what the component sends.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/vst3/testing/component_handler.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/host_message.h"
#include "platform/vst3/hosting/kit_object.h"
#include "platform/vst3/hosting/parameter_changes.h"
#include "plugin/vst3/varnholt_vst.h"

namespace componenttest {

using namespace Steinberg;
using Vst::QvVarnholtVST;

// What the component sends its controller.
class RecordingPeer : public Hosting::KitObject<Vst::IConnectionPoint> {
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
  // The processor's real-time status record, as the editor polls it.
  std::vector<uint8_t> Status();
  float StatusTempo();
  // Whether the status says the preset's tempo runs rather than the host's.
  bool StatusTempoIsPreset();
  // Assigns controller to the parameter of host index, as MIDI learn does.
  void Assign(uint32_t index, uint8_t controller);
  // The component's state stream, or empty when getState refuses.
  std::vector<uint8_t> State();
  tresult SetState(std::vector<uint8_t> bytes);

  Hosting::HostApplication* host = nullptr;
  HostKit::RecordingComponentHandler* handler = nullptr;
  RecordingPeer* peer = nullptr;
  QvVarnholtVST* component = nullptr;
  Hosting::ParameterChanges* changes = nullptr;
  Hosting::ParameterChanges* outChanges = nullptr;
};

}  // namespace componenttest
