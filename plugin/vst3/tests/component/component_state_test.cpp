#include <vector>

#include "component_fixture.h"
#include "platform/vst3/testing/memory_stream.h"
#include "plugin/core/k47_core_adapter.h"

namespace componenttest {
namespace {

std::vector<uint8_t> Stream(uint32_t tag, uint32_t length, const std::vector<uint8_t>& blob) {
  std::vector<uint8_t> bytes;
  for (uint32_t v : {tag, length})
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(v >> (8 * b)));
  bytes.insert(bytes.end(), blob.begin(), blob.end());
  return bytes;
}

tresult SetState(QvVarnholtVST* c, std::vector<uint8_t> bytes) {
  auto* stream = new HostKit::MemoryStream(std::move(bytes));
  const tresult r = c->setState(stream);
  stream->release();
  return r;
}

TEST_F(ComponentTest, TagIsTheVariantsWrittenLittleEndian) {
  calls.stateBlob = {1, 2, 3};
  auto* stream = new HostKit::MemoryStream;
  ASSERT_EQ(component->getState(stream), kResultOk);
  const std::vector<uint8_t> expected = {'N', 'R', 'V', 'R', 3, 0, 0, 0, 1, 2, 3};
  EXPECT_EQ(stream->bytes(), expected);
  stream->release();
}

TEST_F(ComponentTest, StateRoundTripsTheBlob) {
  calls.stateBlob = std::vector<uint8_t>(300, 0x5a);
  auto* stream = new HostKit::MemoryStream;
  stream->setChunkSize(7);
  ASSERT_EQ(component->getState(stream), kResultOk);
  const std::vector<uint8_t> written = stream->bytes();
  stream->release();
  ASSERT_EQ(SetState(component, written), kResultOk);
  ASSERT_EQ(calls.appliedStates.size(), 1u);
  EXPECT_EQ(calls.appliedStates[0], calls.stateBlob);
}

struct StateCase {
  const char* name;
  bool foreignTag;
  uint32_t bytes;       // total size of the stream
  int32_t lengthDelta;  // the stored length L minus (size - 8)
  tresult answer;
};

class ComponentSetState : public ComponentTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ComponentSetState, AppliesNothing) {
  const StateCase& c = GetParam();
  const uint32_t tag = c.foreignTag ? 0x524b5348u : component->GetStateTag();
  const uint32_t blob = c.bytes > 8 ? c.bytes - 8 : 0;
  std::vector<uint8_t> bytes = Stream(tag, static_cast<uint32_t>(static_cast<int32_t>(blob) + c.lengthDelta),
                                      std::vector<uint8_t>(blob, 9));
  bytes.resize(c.bytes);
  EXPECT_EQ(SetState(component, bytes), c.answer);
  EXPECT_TRUE(calls.appliedStates.empty());
}

const StateCase kStates[] = {
    {"ForeignTag", true, 40, 0, kResultOk},
    {"EightBytes", false, 8, 0, kResultOk},
    {"Empty", false, 0, 0, kResultOk},
    {"LengthPastTheBytes", false, 40, 1, kResultFalse},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComponentSetState, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComponentTest, RefusedChunksAreReportedAsFalse) {
  calls.stateResult = -4;
  EXPECT_EQ(SetState(component, Stream(component->GetStateTag(), 4, {1, 2, 3, 4})), kResultFalse);
}

TEST_F(ComponentTest, FullStreamMakesGetStateFalse) {
  calls.stateBlob = std::vector<uint8_t>(200, 1);
  auto* stream = new HostKit::MemoryStream;
  stream->failWritesAfter(100);
  EXPECT_EQ(component->getState(stream), kResultFalse);
  stream->release();
}

TEST_F(ComponentTest, FailingProcessorStateWritesNothing) {
  calls.stateResult = -3;
  auto* stream = new HostKit::MemoryStream;
  EXPECT_EQ(component->getState(stream), kResultFalse);
  EXPECT_TRUE(stream->bytes().empty());
  EXPECT_EQ(component->getState(nullptr), kResultFalse);
  EXPECT_EQ(component->setState(nullptr), kResultFalse);
  stream->release();
}

TEST(ComponentLifetime, FirstInstanceStartsTheEngineAndTheLastStopsIt) {
  auto* first = new QvVarnholtVST;
  EXPECT_TRUE(K47CoreAdapter::IsEngineLibraryUp());
  auto* second = new QvVarnholtVST;
  EXPECT_EQ(QvVarnholtVST::GetInstanceCount(), 2);
  first->release();
  EXPECT_TRUE(K47CoreAdapter::IsEngineLibraryUp());
  second->release();
  EXPECT_FALSE(K47CoreAdapter::IsEngineLibraryUp());
  EXPECT_EQ(QvVarnholtVST::GetInstanceCount(), 0);
  // The next instance starts it again.
  auto* third = new QvVarnholtVST;
  EXPECT_TRUE(K47CoreAdapter::IsEngineLibraryUp());
  third->release();
}

}  // namespace
}  // namespace componenttest
