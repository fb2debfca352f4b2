/*
 * Builds a working component with a host, a component handler, a recording peer and parameter
 * change lists around it, and gives tests short ways to drive and inspect it. Make must succeed
 * before the other helpers are used, since they reach through the component and its processor
 * without checking; Release undoes it. Run passes queued edits through one block, while the status
 * and state helpers read back the result. Time comes from a counter that moves only when Make
 * advances it.
 */
#include "component_fixture.h"

#include <cstring>

#include "platform/vst3/hosting/memory_stream.h"
#include "plugin/core/base/core_clock.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/vst3/host_display_range.h"
#include "plugin/vst3/message_attributes.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/param_value_bytes.h"

namespace componenttest {

namespace {

// Shared by all tests in the process and never reset, so time does not run backwards from one test
// to the next: it starts at 1000 and each completed Make adds 1000.
std::atomic<uint32_t> g_now{1000};
uint32_t TestClock() {
  return g_now.load();
}

}  // namespace

tresult RecordingPeer::notify(Vst::IMessage* message) {
  // Copies what the tests look at instead of keeping the message, which belongs to the sender. A
  // null message id is stored as an empty string, and the index starts at -1 to tell a missing one
  // from row 0.
  Received r{message->getMessageID() != nullptr ? message->getMessageID() : "", false, -1, 0.0f};
  Vst::IAttributeList* attributes = message->getAttributes();
  QvMessageAttr::GetInt32(attributes, QvBridgeAttr::kHostIndex, &r.hostIndex);
  QvMessageAttr::GetFloat32(attributes, QvBridgeAttr::kHostParamValue, &r.hostValue);
  int32_t id = 0;
  // Only the presence of the attribute is recorded; the id itself is dropped.
  r.hasPluginParam = QvMessageAttr::GetInt32(attributes, QvBridgeAttr::kPluginParamId, &id);
  received.push_back(r);
  return kResultOk;
}

Block::Block(uint32_t frames, int32_t inChannels, int32_t outChannels)
    : inputs(static_cast<size_t>(inChannels), std::vector<float>(frames)),
      outputs(static_cast<size_t>(outChannels), std::vector<float>(frames)) {
  // The pointer lists are filled completely before their data() is taken below, as push_back may
  // move their storage. The bus structures then point into this object, so they hold only while
  // the Block stays where it was built.
  for (auto& c : inputs) inPointers.push_back(c.data());
  for (auto& c : outputs) outPointers.push_back(c.data());
  in.numChannels = inChannels;
  in.channelBuffers32 = inPointers.data();
  out.numChannels = outChannels;
  out.channelBuffers32 = outPointers.data();
  data.processMode = Vst::kRealtime;
  data.symbolicSampleSize = Vst::kSample32;
  data.numSamples = static_cast<int32>(frames);
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &in;
  data.outputs = &out;
  context.sampleRate = 48000.0;
}

// A failed ASSERT returns from here with some objects unmade, which is why Release checks for
// null. The clock is installed before the component exists, so its start already runs on test
// time.
void ComponentTest::Make(const std::u16string& hostName) {
  host = new Hosting::HostApplication(hostName);
  handler = new HostKit::RecordingComponentHandler;
  host->offerComponentHandler(handler);
  peer = new RecordingPeer;
  changes = new Hosting::ParameterChanges;
  outChanges = new Hosting::ParameterChanges;
  g_qvCoreClock.store(&TestClock);
  component = new QvVarnholtVST;
  ASSERT_EQ(component->initialize(host), kResultOk);
  ASSERT_EQ(component->connect(peer), kResultOk);
  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 512, 48000.0};
  ASSERT_EQ(component->setupProcessing(setup), kResultOk);
  // Past the time the processor refuses the host's echoes of its start, and
  // without the reports the start made.
  g_now.fetch_add(1000);
  handler->clear();
  peer->received.clear();
}

// The component goes first, while the host, handler and peer it was given still exist. Each
// pointer is nulled after its release, so a second call does nothing.
void ComponentTest::Release() {
  if (component != nullptr) {
    component->terminate();
    component->release();
  }
  component = nullptr;
  for (Hosting::ParameterChanges** c : {&changes, &outChanges}) {
    if (*c != nullptr) (*c)->release();
    *c = nullptr;
  }
  if (peer != nullptr) peer->release();
  peer = nullptr;
  if (host != nullptr) host->release();
  host = nullptr;
  if (handler != nullptr) handler->release();
  handler = nullptr;
}

tresult ComponentTest::Run(Block& block) {
  block.data.inputParameterChanges = changes;
  block.data.outputParameterChanges = outChanges;
  block.data.processContext = &block.context;
  const tresult r = component->process(block.data);
  // Queued edits reach one block only. outChanges is not cleared here, so a test that runs several
  // blocks and wants one block's output must clear it itself.
  changes->clear();
  return r;
}

// Turns a display value into the host's normalised one by copying the core's row into the form the
// range function takes. The index must name an existing row, as def is not checked; null options
// become an empty string.
double ComponentTest::Normalized(uint32_t index, float display) const {
  const QvParamDef* def = component->GetProcessor()->GetParamRow(index);
  QvHostParamRow row;
  row.id = def->id;
  row.options = def->options != nullptr ? def->options : "";
  row.minimum = def->min;
  row.maximum = def->max;
  row.defaultValue = def->defaultValue;
  row.displayScale = def->displayScale;
  row.displayOffset = def->displayOffset;
  return QvDisplayToNormalized(QvGetHostDisplayRange(row), display);
}

uint32_t ComponentTest::FloatRow() const {
  QvPluginProcessor2* p = component->GetProcessor();
  for (uint32_t i = 0; i < p->GetParameterCount(); ++i) {
    const QvParamDef* def = p->GetParamRow(i);
    // The range must not be empty, so that different values can be told apart, and the processor's
    // own parameters are passed over.
    if (def->defaultValue.type == QvParamKind::kFloat && def->max.value.f > def->min.value.f &&
        !QvIsProcessorParamId(def->id))
      return i;
  }
  // Records a failure but lets the caller go on with row 0, since a function returning a value
  // cannot use ASSERT.
  ADD_FAILURE() << "no float row";
  return 0;
}

std::vector<uint8_t> ComponentTest::Status() {
  std::vector<uint8_t> status(QvPluginProcessor2::kRealTimeStatusBytes);
  EXPECT_EQ(Processor().GetRealTimeStatus(status.data()), 0);
  return status;
}

float ComponentTest::StatusTempo() {
  const std::vector<uint8_t> status = Status();
  float tempo = 0.0f;
  // Copied byte by byte because the buffer holds plain bytes, not a float object. The tempo fills
  // bytes 116 to 119, and the preset flag follows at 120.
  std::memcpy(&tempo, status.data() + 116, sizeof tempo);
  return tempo;
}

bool ComponentTest::StatusTempoIsPreset() {
  return Status()[120] != 0;
}

void ComponentTest::Assign(uint32_t index, uint8_t controller) {
  Processor().Lock();
  EXPECT_EQ(Processor().SetMidiAssign(Processor().GetParamRow(index)->id, controller), 0);
  Processor().Unlock();
}

// An empty result also stands for a failed getState, so callers that need a state should check for
// it.
std::vector<uint8_t> ComponentTest::State() {
  auto* stream = new Hosting::MemoryStream;
  std::vector<uint8_t> bytes;
  if (component->getState(stream) == kResultOk) bytes = stream->bytes();
  stream->release();
  return bytes;
}

tresult ComponentTest::SetState(std::vector<uint8_t> bytes) {
  auto* stream = new Hosting::MemoryStream(std::move(bytes));
  const tresult r = component->setState(stream);
  stream->release();
  return r;
}

}  // namespace componenttest
