// The real edit controller beside a real component of the Vorn variant: the
// host hands the controller the component's state, and the controller reads
// its values from those bytes, bypass included, without a word to the
// component, which may have gone.
#include <memory>
#include <vector>

#include "component_fixture.h"
#include "platform/vst3/interface_ptr.h"
#include "app/utilities/module_record.h"
#include "platform/vst3/hosting/connection_proxy.h"
#include "platform/vst3/hosting/memory_stream.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/vst3/varnholt_vst_edit_controller.h"


// This program's module record: the controllers made here embed the editor,
// whose view reads it.
const QvModuleRecord* QvThisModuleRecord() {
  static constexpr QvModuleRecord record{"Vorn", {1, 0, 0, 0}, "Ironwake: Vorn", nullptr, nullptr, nullptr};
  return &record;
}

namespace componenttest {
namespace {

using Vst::QvVarnholtVSTEditController;

class ControllerBeside : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    ASSERT_EQ(component->disconnect(peer), kResultOk);
    controller = InterfacePtr<QvVarnholtVSTEditController>::adopt(new QvVarnholtVSTEditController);
    ASSERT_EQ(controller->initialize(host), kResultOk);
    connection = std::make_unique<Hosting::HostConnection>(component, controller.get());
    ASSERT_EQ(connection->connect(), kResultOk);
    ASSERT_EQ(controller->GetHostParamCount(), static_cast<int32_t>(Processor().GetParameterCount()));
  }
  void TearDown() override {
    connection->disconnect();
    controller->terminate();
    controller.reset();
    ComponentTest::TearDown();
  }

  // The host index of the row with core id.
  uint32_t IndexOf(uint32_t id) {
    int32_t index = -1;
    EXPECT_EQ(Processor().PluginToHostParam(id, nullptr, &index, nullptr), 0);
    return static_cast<uint32_t>(index);
  }
  // What the component's processor holds for each host index, normalised.
  std::vector<double> ComponentValues() {
    std::vector<double> out;
    for (uint32_t i = 0; i < Processor().GetParameterCount(); ++i) {
      const QvParamDef* row = Processor().GetParamRow(i);
      TorsaCore_Param_Value v = QvBoolValue(false);
      Processor().Lock();
      if (row->id != 0x20000) Processor().GetParameter(row->id, &v);
      Processor().Unlock();
      out.push_back(Normalized(i, QvParamValueToHostValue(*row, v)));
    }
    return out;
  }
  tresult GiveControllerState(const std::vector<uint8_t>& bytes) {
    auto stream = InterfacePtr<Hosting::MemoryStream>::adopt(new Hosting::MemoryStream);
    int32 written = 0;
    if (!bytes.empty()) stream->write(const_cast<uint8_t*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
    EXPECT_EQ(written, static_cast<int32>(bytes.size()));
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    // Hosts hand the bytes over in short reads.
    stream->setChunkSize(5);
    return controller->setComponentState(stream.get());
  }

  InterfacePtr<QvVarnholtVSTEditController> controller;
  std::unique_ptr<Hosting::HostConnection> connection;
};

TEST_F(ControllerBeside, AfterTheComponentsTerminateItsValuesComeFromTheBytesAlone) {
  // The host's edits, bypass among them, reach the processor's state.
  const uint32_t bypass = IndexOf(kQvIdMasterBypass);
  const uint32_t level = FloatRow();
  changes->add(bypass, 0, 1.0);
  changes->add(level, 0, 0.3);
  Block block(64);
  ASSERT_EQ(Run(block), kResultOk);
  const std::vector<double> expected = ComponentValues();
  ASSERT_EQ(expected[bypass], 1.0);
  const std::vector<uint8_t> state = State();
  ASSERT_FALSE(state.empty());

  ASSERT_EQ(component->terminate(), kResultOk);
  const int32 asked = connection->toComponent().passedCount();
  ASSERT_EQ(GiveControllerState(state), kResultOk);
  // Not one request went to the silent component.
  EXPECT_EQ(connection->toComponent().passedCount(), asked);
  for (uint32_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(controller->getParamNormalized(i), expected[i], 1e-6) << "host index " << i;
  }
  EXPECT_EQ(controller->getParamNormalized(bypass), 1.0);
}

TEST_F(ControllerBeside, ComponentAndControllerAgreeValueForValueOnARestoredState) {
  const uint32_t level = FloatRow();
  changes->add(level, 0, 0.7);
  Block block(64);
  ASSERT_EQ(Run(block), kResultOk);
  const std::vector<uint8_t> state = State();
  changes->add(level, 0, 0.1);
  ASSERT_EQ(Run(block), kResultOk);

  ASSERT_EQ(SetState(state), kResultOk);
  ASSERT_EQ(GiveControllerState(state), kResultOk);
  const std::vector<double> component = ComponentValues();
  for (uint32_t i = 0; i < component.size(); ++i) {
    EXPECT_NEAR(controller->getParamNormalized(i), component[i], 1e-6) << "host index " << i;
  }
}

TEST_F(ControllerBeside, ABrokenStateChangesNoParameterAndAForeignOneIsLeftAlone) {
  const uint32_t level = FloatRow();
  const double shown = controller->getParamNormalized(level);
  changes->add(level, 0, 0.9);
  Block block(64);
  ASSERT_EQ(Run(block), kResultOk);
  std::vector<uint8_t> state = State();
  std::vector<uint8_t> foreign = state;
  foreign[0] ^= 0x20;
  EXPECT_EQ(GiveControllerState(foreign), kResultOk);
  EXPECT_EQ(GiveControllerState(std::vector<uint8_t>(state.begin(), state.begin() + 8)), kResultOk);
  state.resize(state.size() - 4);
  for (int b = 0; b < 4; ++b) state[4 + b] = static_cast<uint8_t>((state.size() - 8) >> (8 * b));
  EXPECT_EQ(GiveControllerState(state), kResultFalse);
  EXPECT_EQ(controller->getParamNormalized(level), shown);
}

}  // namespace
}  // namespace componenttest
