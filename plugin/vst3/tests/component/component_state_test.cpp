/*
 * Checks the component's saved state: what getState writes, that setState brings it back byte for
 * byte, and that a refused or ignored stream leaves the processor as it was. The tests move a
 * float row and a controller assignment, take the stream, alter bytes at known offsets, feed it
 * back and compare the whole state with one taken just before. The stream is an 8-byte head of tag
 * and length, then chunks behind 16-byte headers, with numbers stored low byte first. A last test
 * follows the engine library through the instance count.
 */
#include <string>
#include <vector>

#include "component_fixture.h"
#include "platform/vst3/hosting/memory_stream.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/presets/state_chunks.h"

namespace componenttest {
namespace {

// Reads low byte first, so 4, 0, 0, 0 is 4. Positions are not checked: at + 3 has to lie inside
// the vector.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  for (int b = 3; b >= 0; --b) v = v << 8 | bytes[at + static_cast<size_t>(b)];
  return v;
}

// The reverse of U32At: 0x0102 is stored as 02 01 00 00. It overwrites four bytes and never
// lengthens the vector.
void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int b = 0; b < 4; ++b) bytes[at + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
}

// The display value of host index i, read back from the processor.
float DisplayOf(QvPluginProcessor2& p, uint32_t index) {
  const QvParamDef* row = p.GetParamRow(index);
  TorsaCore_Param_Value v{};
  p.Lock();
  EXPECT_EQ(p.GetParameter(row->id, &v), 0);
  p.Unlock();
  return QvParamValueToHostValue(*row, v);
}

class ComponentState : public ComponentTest {
 protected:
  // A float row moved away from where the saved state has it.
  float MoveFloatRow(uint32_t index, float fraction) {
    const QvParamDef* row = Processor().GetParamRow(index);
    const float lo = row->displayScale * row->min.value.f + row->displayOffset;
    const float hi = row->displayScale * row->max.value.f + row->displayOffset;
    changes->add(index, 0, Normalized(index, lo + fraction * (hi - lo)));
    Block block(64);
    EXPECT_EQ(Run(block), kResultOk);
    // Returns what the processor now holds and not the value asked for, so that callers can later
    // compare exactly, without the rounding of the way in.
    return DisplayOf(Processor(), index);
  }
};

TEST_F(ComponentState, StreamIsTheTagTheLengthAndTheProcessorsChunks) {
  const std::vector<uint8_t> state = State();
  ASSERT_EQ(state.size(), 8u + QvStateChunks::kStateBytes);
  EXPECT_EQ(std::string(state.begin(), state.begin() + 4), "NRVR");
  // The stored length leaves out the 8-byte head itself.
  EXPECT_EQ(U32At(state, 4), state.size() - 8);
  EXPECT_EQ(U32At(state, 8), QvStateChunks::kModuleTag);
}

TEST_F(ComponentState, RoundTripRestoresTheValuesAndTheSameBytes) {
  const uint32_t index = FloatRow();
  const float saved = MoveFloatRow(index, 0.2f);
  Assign(index, 21);
  auto* stream = new Hosting::MemoryStream;
  // With chunks of 7 the boundaries fall inside the 8-byte head and the 4-byte numbers, so the
  // state must not depend on being written in whole fields.
  stream->setChunkSize(7);
  ASSERT_EQ(component->getState(stream), kResultOk);
  const std::vector<uint8_t> written = stream->bytes();
  stream->release();

  // Makes sure the value has really left the saved one; otherwise the restore below would prove
  // nothing.
  EXPECT_NE(MoveFloatRow(index, 0.9f), saved);
  Assign(index, 22);
  ASSERT_EQ(SetState(written), kResultOk);
  EXPECT_NEAR(DisplayOf(Processor(), index), saved, 1e-5f);
  uint8_t controller = 0;
  Processor().GetMidiAssign(Processor().GetParamRow(index)->id, &controller);
  EXPECT_EQ(controller, 21);
  // Stricter than the two checks above: everything in the stream has to come back, not just the
  // value and the assignment.
  EXPECT_EQ(State(), written);
}

struct StateCase {
  const char* name;
  bool foreignTag;
  int64_t bytes;        // total size of the stream; -1 the whole state
  int32_t lengthDelta;  // the stored length L minus (size - 8)
  tresult answer;
};

class ComponentSetState : public ComponentState, public ::testing::WithParamInterface<StateCase> {};

// A stream made before a change, which the refused or ignored set-up must
// not bring back.
TEST_P(ComponentSetState, LeavesTheProcessorUntouched) {
  const StateCase& c = GetParam();
  const uint32_t index = FloatRow();
  MoveFloatRow(index, 0.2f);
  std::vector<uint8_t> bytes = State();
  ASSERT_FALSE(bytes.empty());
  const float moved = MoveFloatRow(index, 0.8f);
  // Taken after the second move, so it differs from the stream about to be set, and a partial
  // restore would show.
  const std::vector<uint8_t> before = State();
  if (c.bytes >= 0) bytes.resize(static_cast<size_t>(c.bytes));
  // The length is written anew after the resize, so a case carries no fault but its own. The empty
  // stream has no head to write to.
  if (bytes.size() >= 8) {
    if (c.foreignTag) PutU32At(bytes, 0, 0x524b5348u);  // "RKSH", Kesh's
    PutU32At(bytes, 4, static_cast<uint32_t>(static_cast<int64_t>(bytes.size()) - 8 + c.lengthDelta));
  }
  EXPECT_EQ(SetState(bytes), c.answer);
  EXPECT_EQ(DisplayOf(Processor(), index), moved);
  EXPECT_EQ(State(), before);
}

// A foreign tag or a stream without contents is passed over and answered with kResultOk; a length
// that does not fit the stream is an error.
const StateCase kStates[] = {
    {"ForeignTag", true, -1, 0, kResultOk},
    {"EightBytes", false, 8, 0, kResultOk},
    {"Empty", false, 0, 0, kResultOk},
    {"LengthIsSizeMinusSeven", false, -1, 1, kResultFalse},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComponentSetState, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

// Where each chunk of the stream begins: the 8-byte head, then the module
// version, globals, MIDI assignments, slot A and slot B, each behind its
// 16-byte header.
constexpr size_t kGlobalsChunkAt = 8 + 16 + QvStateChunks::kModuleBytes;
// Each start is the one before plus a 16-byte header plus that chunk's contents.
constexpr size_t kMidiChunkAt = kGlobalsChunkAt + 16 + QvStateChunks::kGlobalsBytes;
constexpr size_t kSlotAChunkAt = kMidiChunkAt + 16 + QvStateChunks::kMidiBytes;
// 11530 is the size of a slot's contents in bytes, the same for both slots.
constexpr size_t kSlotBChunkAt = kSlotAChunkAt + 16 + 11530;

struct BrokenState {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*breakIt)(std::vector<uint8_t>& bytes);
};

class ComponentBrokenState : public ComponentState, public ::testing::WithParamInterface<BrokenState> {};

// A state whose globals, MIDI list and slot A differ from the processor's,
// broken further on: refused before any of it goes in.
TEST_P(ComponentBrokenState, IsRefusedWholeAndGetStateStaysByteForByte) {
  const uint32_t index = FloatRow();
  MoveFloatRow(index, 0.2f);
  Assign(index, 21);
  std::vector<uint8_t> bytes = State();
  // Ties the offsets above to the real stream: if the layout changes, the test stops here and does
  // not patch the wrong bytes.
  ASSERT_EQ(bytes.size(), kSlotBChunkAt + 16 + 11530);
  // Slot B selected, so that the selection would change too.
  bytes[kGlobalsChunkAt + 16 + QvStateChunks::kAbSelectionAt + 4] = 1;
  const float moved = MoveFloatRow(index, 0.8f);
  Assign(index, 22);
  const std::vector<uint8_t> before = State();
  GetParam().breakIt(bytes);
  // The head is made to fit the broken stream again, so the refusal has to come from the chunks
  // and not from the length check.
  PutU32At(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
  EXPECT_EQ(SetState(bytes), kResultFalse);
  EXPECT_EQ(DisplayOf(Processor(), index), moved);
  // The altered stream selects slot B, so a 1 here would mean the globals went in before slot B
  // was checked.
  EXPECT_EQ(Processor().GetCurrentSlot(), 0u);
  EXPECT_EQ(State(), before);
}

// In a chunk header the contents' length stands at byte 8. Lengths of all ones would wrap round in
// a 32-bit sum of position and length and so seem to fit.
const BrokenState kBrokenStates[] = {
    {"SlotBCutByFourBytes", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); }},
    {"SlotBSaysItIsFourBytesShorter",
     [](std::vector<uint8_t>& b) {
       // Cut and header agree here, so just the fixed size of a slot can tell that the chunk is
       // wrong.
       b.resize(b.size() - 4);
       PutU32At(b, kSlotBChunkAt + 8, 11530 - 4);
     }},
    {"GlobalsLengthAllOnes", [](std::vector<uint8_t>& b) { PutU32At(b, kGlobalsChunkAt + 8, 0xFFFFFFFFu); }},
    {"SlotBLengthAllOnes", [](std::vector<uint8_t>& b) { PutU32At(b, kSlotBChunkAt + 8, 0xFFFFFFFFu); }},
    {"NoMidiChunk",
     [](std::vector<uint8_t>& b) {
       // Header and contents go together, which puts slot A where the MIDI chunk is expected.
       b.erase(b.begin() + static_cast<std::ptrdiff_t>(kMidiChunkAt),
               b.begin() + static_cast<std::ptrdiff_t>(kSlotAChunkAt));
     }},
    {"NoSlotB", [](std::vector<uint8_t>& b) { b.resize(kSlotBChunkAt); }},
    {"MidiCountPastItsRecords", [](std::vector<uint8_t>& b) { PutU32At(b, kMidiChunkAt + 16, 257); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComponentBrokenState, ::testing::ValuesIn(kBrokenStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComponentState, RefusedChunksAreReportedAsFalse) {
  // Tag and length are right, with 4 bytes announced and 4 present, but they cannot hold even one
  // 16-byte chunk header.
  std::vector<uint8_t> bytes = {0, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4};
  PutU32At(bytes, 0, component->GetStateTag());
  EXPECT_EQ(SetState(bytes), kResultFalse);
}

TEST_F(ComponentState, FullStreamMakesGetStateFalse) {
  auto* stream = new Hosting::MemoryStream;
  // Past the 8-byte head and inside the chunks, so the failure comes when part of the state is
  // already out.
  stream->failWritesAfter(100);
  EXPECT_EQ(component->getState(stream), kResultFalse);
  stream->release();
}

TEST_F(ComponentState, WithoutStreamOrProcessorNothingIsWritten) {
  EXPECT_EQ(component->getState(nullptr), kResultFalse);
  EXPECT_EQ(component->setState(nullptr), kResultFalse);
  // After this the component has no processor to ask, and not even the head may be written.
  component->terminate();
  auto* stream = new Hosting::MemoryStream;
  EXPECT_EQ(component->getState(stream), kResultFalse);
  EXPECT_TRUE(stream->bytes().empty());
  stream->release();
}

// Does without the fixture, whose own component would count as an instance and keep the engine up.
TEST(ComponentLifetime, FirstInstanceStartsTheEngineAndTheLastStopsIt) {
  auto* first = new QvVarnholtVST;
  EXPECT_TRUE(K47CoreAdapter::IsEngineLibraryUp());
  auto* second = new QvVarnholtVST;
  EXPECT_EQ(QvVarnholtVST::GetInstanceCount(), 2);
  // The first instance goes before the second, so the engine must hang on the count and not on the
  // instance that started it.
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
