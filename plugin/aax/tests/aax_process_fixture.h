// One AAX process object of the Vorn variant on the mock host's controller,
// transport and MIDI node, driven as an AAX host drives it: created,
// initialised, rendered through the render entry with queued values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/aax/mock_host/host_objects.h"
#include "plugin/aax/k47_aax_process.h"

namespace aaxtest {

// Non-interleaved buffers of one render call, input and output apart.
struct Buffers {
  Buffers(uint32_t frames, uint32_t inputs, uint32_t outputs);
  void Fill(uint32_t offset = 0);  // a sine, continuing at frame offset
  std::vector<std::vector<float>> in, out;
  std::vector<float*> inPointers, outPointers;
};

// The first host row whose default value is of kind (1 bool, 2 int, 3
// float).
uint32_t RowOfKind(QvPluginProcessor2& p, int32_t kind);

class AaxProcessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new process object initialised for the channel counts (as stems).
  AAX_Result Make(uint32_t inputs, uint32_t outputs, float rate = 48000.0f);
  void Destroy();
  // One render call of buffers' frames (or of the given count).
  void Render(Buffers& buffers);
  void Render(Buffers& buffers, int32_t* frames);
  QvPluginProcessor2& Processor() { return *process->GetProcessor(); }
  // The host index of a plug-in parameter id.
  uint32_t HostIndex(uint32_t pluginId);
  // Assigns controller to the parameter, as MIDI learn does.
  void Assign(uint32_t pluginId, uint8_t controller);
  // The current value of a plug-in parameter, read under the lock.
  TorsaCore_Param_Value Value(uint32_t pluginId);
  void SetBypass(bool on);

  std::unique_ptr<aaxhost::HostController> controller;
  aaxhost::HostTransport transport;
  aaxhost::HostMidiNode midi;
  K47AAXProcess* process = nullptr;
};

}  // namespace aaxtest
