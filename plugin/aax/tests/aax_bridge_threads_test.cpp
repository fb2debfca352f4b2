// The editor's direct bridge on the host's GUI thread while the render
// thread renders with controllers: assignments rebuild the controller map
// under the processor lock, which the render thread only tries.
#include <atomic>
#include <thread>
#include <vector>

#include "aax_process_fixture.h"
#include "platform/aax/mock_host/gui_notices.h"
#include "plugin/aax/processor_bridge_aax.h"
#include "plugin/core/params/param_values.h"

namespace aaxtest {
namespace {

class AaxBridgeThreads : public AaxProcessTest {};

TEST_F(AaxBridgeThreads, AssignmentsAndEditsMeetTheRenderThreadWithoutLoss) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  transport.SetPlaying(true);
  QvVarnholtPluginProcessorBridgeAAX bridge(process);
  std::vector<QvParamDef> rows;
  for (uint32_t k = 0; k < Processor().GetParameterCount() && rows.size() < 120; ++k) {
    const QvParamDef& row = *Processor().GetParamRow(k);
    if (row.defaultValue.type == kQvValueFloat) rows.push_back(row);
  }
  ASSERT_FALSE(rows.empty());

  constexpr int kBuffers = 10000;
  std::atomic<bool> done{false};
  std::thread render([&] {
    Buffers b(32, 2, 2);
    for (int i = 0; i < kBuffers; ++i) {
      midi.Clear();
      midi.Add(0, {0xB0, static_cast<uint8_t>(20 + i % 8), static_cast<uint8_t>(i % 128)});
      midi.Add(8, {0xB0, static_cast<uint8_t>(20 + (i + 3) % 8), static_cast<uint8_t>((i * 7) % 128)});
      Render(b);
    }
    done.store(true);
  });

  // The GUI thread: assignments, edits and status polls, and the host's
  // answers to the plug-in's changes, until the render thread is through.
  std::vector<uint8_t> expected(rows.size(), 255);
  size_t turn = 0;
  QvRealTimeStatus status;
  while (!done.load()) {
    const size_t r = turn % rows.size();
    const auto cc = static_cast<uint8_t>(20 + turn % 8);
    ASSERT_EQ(bridge.SetMIDIAssign(static_cast<int32_t>(rows[r].id), cc), 0);
    expected[r] = cc;
    const TorsaCore_Param_Value v = (turn & 1) != 0 ? rows[r].max : rows[r].min;
    bridge.SetParameter(static_cast<int32_t>(rows[(r + 1) % rows.size()].id), &v, 0);
    bridge.GetRealTimeStatus(&status);
    aaxhost::ServeParameterNotices(*process, nullptr);
    ++turn;
  }
  render.join();
  EXPECT_GT(turn, 0u);
  for (size_t r = 0; r < rows.size(); ++r) {
    uint8_t cc = 0;
    ASSERT_EQ(bridge.GetMIDIAssign(static_cast<int32_t>(rows[r].id), &cc), 0);
    EXPECT_EQ(cc, expected[r]) << "row " << r;
  }
}

}  // namespace
}  // namespace aaxtest
