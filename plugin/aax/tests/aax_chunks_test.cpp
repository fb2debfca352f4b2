// The two chunks a host saves and restores: the control state and the
// processor's state under the variant's tag.
#include <cstring>
#include <string>
#include <vector>

#include "aax_process_fixture.h"
#include "foundation/qv_buffer.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/presets/preset_image_layout.h"
#include "plugin/core/presets/state_chunks.h"

namespace aaxtest {
namespace {

// The control state, listed at index 0.
constexpr AAX_CTypeID kElck = AAX_FourCC('e', 'l', 'c', 'k');
// The processor's state under this variant's tag, listed at index 1.
constexpr AAX_CTypeID kVorn = AAX_FourCC('R', 'V', 'R', 'N');
// Another variant's tag, used here only to see it refused.
constexpr AAX_CTypeID kKesh = AAX_FourCC('R', 'K', 'S', 'H');

using Bytes = std::vector<uint8_t>;

// A chunk record as a host allocates it: the header and size data bytes.
class Record {
 public:
  // Whole 8-byte words keep the record aligned for its header. The division rounds down and the
  // added word makes up for it: 44 bytes give 44 / 8 + 1 = 6 words, or 48 bytes.
  explicit Record(uint32_t size) : storage_((kAAX_PlugInChunkHeaderBytes + size) / 8 + 1, 0) {
    Get()->fSize = static_cast<int32_t>(size);
  }
  explicit Record(const Bytes& data) : Record(static_cast<uint32_t>(data.size())) {
    if (!data.empty()) std::memcpy(Get()->fData, data.data(), data.size());
  }
  // The pointer is good only as long as this Record lives.
  AAX_SPlugInChunk* Get() { return reinterpret_cast<AAX_SPlugInChunk*>(storage_.data()); }
  // Copies as many bytes as fSize says, so it must not be called once a test has set fSize beyond
  // the storage.
  Bytes Data() { return Bytes(Get()->fData, Get()->fData + Get()->fSize); }

 private:
  std::vector<uint64_t> storage_;
};

class AaxChunksTest : public AaxProcessTest {
 protected:
  Bytes State() {
    QvBuffer out;
    // The processor lock is held for the read only; the copy below comes from the test's own
    // buffer and needs none.
    Processor().Lock();
    EXPECT_EQ(Processor().GetState(out), 0);
    Processor().Unlock();
    return Bytes(out.GetData(), out.GetData() + out.GetLength());
  }
  // Size query and read, as a host saves.
  Record Save(AAX_CTypeID id) {
    // The query does more than size the record: GetChunk refuses a read that no size query came
    // before.
    uint32_t size = 0;
    EXPECT_EQ(process->GetChunkSize(id, &size), AAX_SUCCESS);
    Record record(size);
    EXPECT_EQ(process->GetChunk(id, record.Get()), AAX_SUCCESS);
    return record;
  }
  // The first row with a float default. Tests use its index both for the processor's row and for
  // the host parameter.
  uint32_t FloatRow() {
    for (uint32_t k = 0; k < Processor().GetParameterCount(); ++k)
      if (Processor().GetParamRow(k)->defaultValue.type == kQvValueFloat) return k;
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // row 0 returned.
    ADD_FAILURE();
    return 0;
  }
  float HostFloat(uint32_t index) {
    float v = 0.0f;
    EXPECT_TRUE(process->Parameters().GetParameter(static_cast<int32_t>(index))->GetValueAsFloat(&v));
    return v;
  }
  // Changes the processor's value from the plug-in's side. The tests read the host parameter
  // straight afterwards, without a render, and expect it to have followed.
  void SetFloat(uint32_t index, float value) {
    const QvParamDef& row = *Processor().GetParamRow(index);
    const TorsaCore_Param_Value v = QvFloatValue(value);
    Processor().Lock();
    ASSERT_EQ(Processor().SetParameterFromHistory(row.id, v), 0);
    Processor().Unlock();
  }
};

TEST_F(AaxChunksTest, TwoChunksAreListed) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  int32_t count = 0;
  EXPECT_EQ(process->GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(process->GetNumberOfChunks(nullptr), AAX_ERROR_NULL_OBJECT);
  AAX_CTypeID id = 1;
  EXPECT_EQ(process->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kElck);
  EXPECT_EQ(process->GetChunkIDFromIndex(1, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kVorn);
  for (int32_t index : {2, -1}) {
    // Set to 1 again on each turn, so the 0 below shows that the failed call clears the id.
    id = 1;
    EXPECT_EQ(process->GetChunkIDFromIndex(index, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
  }
  bool equal = true;
  Record any(8);
  // There is no processor chunk to compare with here: the call must fail and also turn the
  // prepared true into false.
  EXPECT_EQ(process->CompareActiveChunk(any.Get(), &equal), AAX_ERROR_NULL_OBJECT);
  EXPECT_FALSE(equal);
}

TEST_F(AaxChunksTest, TheProcessorChunkIsTheStateAsItIs) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  uint32_t size = 0;
  ASSERT_EQ(process->GetChunkSize(kVorn, &size), AAX_SUCCESS);
  EXPECT_EQ(size, QvStateChunks::kStateBytes);
  Record record(size);
  record.Get()->fVersion = 77;
  ASSERT_EQ(process->GetChunk(kVorn, record.Get()), AAX_SUCCESS);
  EXPECT_EQ(record.Get()->fSize, static_cast<int32_t>(size));
  EXPECT_EQ(record.Get()->fVersion, 77);  // only size and data are written
  // The chunk has no wrapping of its own: its bytes equal a fresh GetState.
  EXPECT_EQ(record.Data(), State());
  EXPECT_EQ(process->GetChunk(kVorn, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(process->GetChunk(AAX_FourCC('n', 'o', 'n', 'e'), record.Get()), AAX_ERROR_INVALID_CHUNK_ID);
}

TEST_F(AaxChunksTest, AReadWithoutASizeQueryIsRefused) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  // For the processor chunk the room is exactly right, so only the absent size query can be the
  // reason for the refusal.
  Record record(QvStateChunks::kStateBytes);
  EXPECT_EQ(process->GetChunk(kVorn, record.Get()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  EXPECT_EQ(process->GetChunk(kElck, record.Get()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
}

TEST_F(AaxChunksTest, TheProcessorChunkRestoresTheStateAndTheParameters) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  const uint32_t real = FloatRow();
  const QvParamDef row = *Processor().GetParamRow(real);
  Record saved = Save(kVorn);
  const float before = HostFloat(real);
  SetFloat(real, row.max.value.f);
  // Makes sure there is something to restore; otherwise the last check would pass without SetChunk
  // doing anything.
  ASSERT_NE(HostFloat(real), before);
  EXPECT_EQ(process->SetChunk(kVorn, saved.Get()), AAX_SUCCESS);
  EXPECT_EQ(State(), saved.Data());
  // No render comes in between: restoring the processor chunk brings the host parameters along by
  // itself.
  EXPECT_FLOAT_EQ(HostFloat(real), before);
}

// One chunk that SetChunk must refuse, and the result it must give.
struct RefusedState {
  const char* name;
  AAX_CTypeID id;
  int32_t change;  // 0 the saved state, 1 junk, 2 another variant's presets
  int32_t size;    // -1: the data's
  AAX_Result result;
};

class AaxRefusedChunks : public AaxChunksTest, public ::testing::WithParamInterface<RefusedState> {};

TEST_P(AaxRefusedChunks, LeaveTheStateAlone) {
  const RefusedState& c = GetParam();
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  Bytes data = State();
  if (c.change == 1) data.assign(40, 0x5a);
  if (c.change == 2) {
    const void* payload = nullptr;
    QvStateChunkHeader header{};
    // Finds preset A's part inside the saved state; payload then points into data itself, not at a
    // copy.
    ASSERT_EQ(QvPluginProcessor2::FindStateChunk(QvStateChunks::kPresetATag, data.data(), data.size(), &payload,
                                                 &header),
              0);
    // The pointer difference is the payload's offset in data; the product field lies kProductAt
    // bytes further on. The state stays well formed and only its product is wrong.
    data[static_cast<const uint8_t*>(payload) - data.data() + QvPresetImageLayout::kProductAt] = 1;
  }
  // Something to lose: a state other than the chunk's.
  SetFloat(FloatRow(), Processor().GetParamRow(FloatRow())->max.value.f);
  // Read after the edit, so a chunk that was taken over even in part would show as a difference.
  const Bytes before = State();
  Record record(data);
  // Only the size field changes, not the storage. Sizes of -1000 and 1048577 must therefore be
  // refused from the field alone, before any data is read.
  if (c.size != -1) record.Get()->fSize = c.size;
  EXPECT_EQ(process->SetChunk(c.id, record.Get()), c.result);
  EXPECT_EQ(State(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AaxRefusedChunks,
    ::testing::Values(RefusedState{"AnotherVariantsId", kKesh, 0, -1, AAX_ERROR_INVALID_CHUNK_ID},
                      RefusedState{"Malformed", kVorn, 1, -1, -4},
                      RefusedState{"AnotherVariantsPresets", kVorn, 2, -1, -425},
                      RefusedState{"NegativeSize", kVorn, 0, -1000, AAX_ERROR_INCORRECT_CHUNK_SIZE},
                      RefusedState{"OverOneMebibyte", kVorn, 0, (1 << 20) + 1, AAX_ERROR_INCORRECT_CHUNK_SIZE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AaxChunksTest, TheControlStateBringsTheValuesBack) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  const uint32_t real = FloatRow();
  const QvParamDef row = *Processor().GetParamRow(real);
  // Read before saving, because the saved record carries the change count as its version.
  const int32_t changes = process->GetNumPlugInChanges();
  Record saved = Save(kElck);
  EXPECT_STREQ(reinterpret_cast<const char*>(saved.Get()->fName), "Complete Controls State");
  EXPECT_EQ(saved.Get()->fVersion, changes);
  const float before = HostFloat(real);
  SetFloat(real, row.max.value.f);
  ASSERT_NE(HostFloat(real), before);
  ASSERT_EQ(process->SetChunk(kElck, saved.Get()), AAX_SUCCESS);
  EXPECT_FLOAT_EQ(HostFloat(real), before);
  // And to the processor with the next render, as any host change.
  Buffers b(64, 2, 2);
  Render(b);
  TorsaCore_Param_Value expected{};
  int32_t id = 0;
  // The expected value comes from the processor's own conversion of the saved host value, since
  // host and processor may use different scales.
  ASSERT_EQ(Processor().HostToPluginParam(real, before, &id, &expected), 0);
  EXPECT_NEAR(Value(row.id).value.f, expected.value.f, 1e-4);
}

TEST_F(AaxChunksTest, ATruncatedControlStateChangesNothing) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  const uint32_t real = FloatRow();
  Record saved = Save(kElck);
  SetFloat(real, Processor().GetParamRow(real)->max.value.f);
  const float after = HostFloat(real);
  Bytes cut = saved.Data();
  cut.resize(cut.size() - 3);
  // The record's fSize follows the shortened data, so header and data agree; it is the length of
  // the control state that is three bytes short.
  Record truncated(cut);
  EXPECT_EQ(process->SetChunk(kElck, truncated.Get()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  // The edited value is still there: no part of a refused chunk was applied.
  EXPECT_FLOAT_EQ(HostFloat(real), after);
}

TEST_F(AaxChunksTest, BeforeEffectInitOnlyTheControlStateWorks) {
  // Created but not initialized, so the process has no processor yet.
  process = static_cast<K47AAXProcess*>(K47AAXProcess::Create());
  int32_t count = 0;
  EXPECT_EQ(process->GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 2);
  AAX_CTypeID id = 0;
  EXPECT_EQ(process->GetChunkIDFromIndex(1, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kVorn);
  uint32_t size = 5;
  EXPECT_EQ(process->GetChunkSize(kVorn, &size), AAX_ERROR_NOT_INITIALIZED);
  // Large enough for the whole state, so the refusals below come from the absent processor and not
  // from the size.
  Record record(QvStateChunks::kStateBytes);
  EXPECT_EQ(process->GetChunk(kVorn, record.Get()), AAX_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(process->SetChunk(kVorn, record.Get()), AAX_ERROR_NOT_INITIALIZED);
  // The control state can be saved and set back here, as it needs no processor.
  Record controls = Save(kElck);
  EXPECT_EQ(process->SetChunk(kElck, controls.Get()), AAX_SUCCESS);
}

}  // namespace
}  // namespace aaxtest
