// The host state's chunks, preset images into the slots, and preset files.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/core/presets/preset_image_bytes.h"
#include "plugin/core/testing/bundle_writer.h"
#include "plugin/core/testing/ir_test_images.h"
#include "processor_fixture.h"

namespace processortest {
namespace {

namespace C = QvStateChunks;
namespace L = QvPresetImageLayout;
using Bytes = std::vector<uint8_t>;

// The value these tests move to make the current preset differ from its default, so that a
// restored, refused or reloaded preset can be told apart.
constexpr uint32_t kOutputLevel = 0x201;

// Lays out a chunk as a 16-byte header and its payload: the tag at 0, the version at 4, the
// payload size at 8, and zeros at 12 from the vector's initialization. A 4-byte payload thus gives
// 20 bytes. The array parameter accepts only a four-letter literal with its terminator.
Bytes Chunk(const char (&tag)[5], const Bytes& payload, uint32_t version = 1) {
  Bytes out(16 + payload.size());
  QvByteOrder::StoreU32LE(out.data(), C::Tag(tag));
  QvByteOrder::StoreU32LE(out.data() + 4, version);
  QvByteOrder::StoreU32LE(out.data() + 8, static_cast<uint32_t>(payload.size()));
  if (!payload.empty()) std::memcpy(out.data() + 16, payload.data(), payload.size());
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The writer fills a buffer the caller provides, so the vector has its full size first. As bytes,
// two whole presets can be compared with a single equality.
Bytes ImageOf(const QvPresetImage& image) {
  Bytes out(L::kBytes);
  QvWritePresetImage(image, out.data());
  return out;
}

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size or emptiness before they use the content.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The helpers take the processor's lock around each call and release it before returning, also
// when the call was refused, so the tests use them without holding it.
struct State : ProcessorFixture {
  void SetUp() override {
    Make();
    processor->SetHistory(nullptr);
    StartQuietly();
    CloseEchoWindow();
  }
  Bytes GetState() {
    QvBuffer out;
    processor->Lock();
    EXPECT_EQ(processor->GetState(out), 0);
    processor->Unlock();
    // Copies the bytes out, because the buffer that owns them ends with this function.
    return Bytes(out.GetBlock(), out.GetBlock() + out.GetLength());
  }
  int32_t SetState(const Bytes& b) {
    processor->Lock();
    const int32_t r = processor->SetState(b.data(), b.size());
    processor->Unlock();
    return r;
  }
  int32_t LoadImage(const Bytes& b, bool apply, int32_t slot) {
    processor->Lock();
    const int32_t r = processor->LoadPresetImage(b.data(), b.size(), apply, slot);
    processor->Unlock();
    return r;
  }
  // Looks a chunk up by its tag and returns a copy of its payload. A failed lookup is reported but
  // does not stop the test; as long as the lookup leaves the null pointer and zeroed header alone,
  // the result is then an empty vector.
  Bytes Payload(const Bytes& state, const char (&tag)[5]) {
    const void* payload = nullptr;
    QvStateChunkHeader header{};
    EXPECT_EQ(QvPluginProcessor2::FindStateChunk(C::Tag(tag), state.data(), state.size(), &payload, &header),
              0);
    const uint8_t* p = static_cast<const uint8_t*>(payload);
    return Bytes(p, p + header.payloadSize);
  }
  // The module chunk's payload: the packed version as four little-endian bytes. Using the
  // processor's own version keeps the hand-built states acceptable.
  Bytes Module() {
    Bytes b(4);
    QvByteOrder::StoreU32LE(b.data(), processor->GetPackedModuleVersion());
    return b;
  }
  TempFolder folder;
};

TEST_F(State, AFreshProcessorsStateBeginsWithItsModuleVersion) {
  const Bytes s = GetState();
  ASSERT_EQ(s.size(), 29340u);
  // The first chunk's header byte by byte: the tag, version 1, payload size 4 and four zero bytes,
  // with the numbers in little-endian order.
  const Bytes head = {'R', 'H', 'C', 'P', 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), s.begin()));
  EXPECT_EQ(QvByteOrder::LoadU32LE(s.data() + 16), processor->GetPackedModuleVersion());
  EXPECT_EQ(std::string(s.begin() + 20, s.begin() + 24), "VGCP");
  // The first chunk takes 16 + 4 = 20 bytes and the next header runs from 20 to 35, so its payload
  // starts at 36. With 4144 bytes of payload, the third tag stands at 4180 to 4183.
  EXPECT_EQ(std::string(s.begin() + 36 + 4144, s.begin() + 40 + 4144), "AMCP");
  EXPECT_EQ(Payload(s, "ADCP"), ImageOf(processor->GetPreset(0)));
  EXPECT_EQ(Payload(s, "BDCP"), ImageOf(processor->GetPreset(1)));
}

// The lock meant here is the buffer's, not the processor's. The single byte appended beforehand
// makes it visible that the refusal neither cleared nor extended the content.
TEST_F(State, ALockedBufferIsRefused) {
  QvBuffer out;
  out.Append("x", 1);
  out.LockData();
  processor->Lock();
  EXPECT_EQ(processor->GetState(out), -4);
  processor->Unlock();
  EXPECT_EQ(out.GetLength(), 1u);
}

TEST_F(State, AStateRestoresTheSlotsTheSelectionAndTheModifiedFlags) {
  ASSERT_EQ(Set(kOutputLevel, F(-5.0f), 0), 0);
  const Bytes saved = GetState();
  // This processor is never started, so the test also shows that a state can be set and read back
  // without an engine instance.
  QvPluginProcessor2 other(0, nullptr, 2, 2);
  other.Lock();
  EXPECT_EQ(other.SetState(saved.data(), saved.size()), 0);
  QvBuffer again;
  EXPECT_EQ(other.GetState(again), 0);
  other.Unlock();
  // Saving again must give the same bytes, which covers every stored field at once, including
  // those without a check of their own.
  EXPECT_EQ(Bytes(again.GetBlock(), again.GetBlock() + again.GetLength()), saved);
  EXPECT_TRUE(other.IsModified(0));
  EXPECT_FALSE(other.IsModified(1));
}

// A state is taken whole or not at all: one missing its other chunks
// changes nothing, the history included.
TEST_F(State, OnlyAModuleChunkIsRefusedAndChangesNothing) {
  ASSERT_EQ(Set(kOutputLevel, F(-5.0f), 0), 0);
  const Bytes before = GetState();
  shell.Clear();
  EXPECT_EQ(SetState(Chunk("RHCP", Module())), -4);
  EXPECT_FLOAT_EQ(Get(kOutputLevel).value.f, -5.0f);
  // A preset load resets the undo target to -1, so finding the output level here shows that no
  // load took place before the refusal.
  EXPECT_EQ(Get(kQvIdUndoTarget).value.i, static_cast<int32_t>(kOutputLevel));
  EXPECT_EQ(shell.presetChanges, 0);
  EXPECT_EQ(GetState(), before);
}

// Four ways to get the module chunk wrong: a payload of 8 bytes instead of 4, version 2 instead of
// 1, a state of 10 bytes that cannot hold even a 16-byte header, and a state without the chunk.
TEST_F(State, AMalformedModuleChunkChangesNothing) {
  ASSERT_EQ(Set(kOutputLevel, F(-5.0f), 0), 0);
  const Bytes before = GetState();
  shell.Clear();
  EXPECT_EQ(SetState(Chunk("RHCP", Bytes(8))), -4);
  EXPECT_EQ(SetState(Chunk("RHCP", Module(), 2)), -4);
  EXPECT_EQ(SetState(Bytes(before.begin(), before.begin() + 10)), -4);
  EXPECT_EQ(SetState(Chunk("VGCP", Payload(before, "VGCP"))), -4);
  EXPECT_EQ(GetState(), before);
  EXPECT_EQ(Get(kQvIdUndoTarget).value.i, static_cast<int32_t>(kOutputLevel));
  EXPECT_EQ(shell.presetChanges, 0);
}

TEST_F(State, ChunksInAnyOrderWithUnknownOnesBetween) {
  QvPresetImage b = processor->GetPreset(1);
  std::strcpy(b.name, "Second");
  const Bytes s = GetState();
  Bytes globals = Payload(s, "VGCP");
  // The record's value follows its 4-byte type. Writing 1 into the lowest byte turns the stored
  // little-endian 0 into 1, which selects the second slot.
  globals[C::kAbSelectionAt + 4] = 1;
  // Chunks follow each other without padding, so the 7-byte payload of the unknown one puts the
  // following header at an odd offset. The selection also comes after the image it selects, so the
  // state cannot be applied chunk by chunk in the order read.
  const Bytes state = Join({Chunk("BDCP", ImageOf(b)), Chunk("ZZZZ", Bytes(7, 0xEE)), Chunk("VGCP", globals),
                            Chunk("AMCP", Payload(s, "AMCP")), Chunk("RHCP", Module()),
                            Chunk("ADCP", Payload(s, "ADCP"))});
  EXPECT_EQ(SetState(state), 0);
  EXPECT_EQ(processor->GetCurrentSlot(), 1u);
  EXPECT_STREQ(processor->GetPreset(1).name, "Second");
  EXPECT_EQ(Get(kQvIdAbSelection).value.i, 1);
}

TEST_F(State, AChunkRunningPastTheEndIsAbsent) {
  Bytes state = Join({Chunk("RHCP", Module()), Chunk("BDCP", ImageOf(processor->GetPreset(1)))});
  // One byte is missing, so the last header promises more payload than there is. Such a chunk
  // counts as absent and is not taken in shortened form.
  state.resize(state.size() - 1);
  EXPECT_EQ(SetState(state), -4);
  const void* payload = nullptr;
  QvStateChunkHeader header{};
  // SetState would refuse this state for its other missing chunks as well, so the lookup is also
  // asked directly.
  EXPECT_EQ(QvPluginProcessor2::FindStateChunk(C::kPresetBTag, state.data(), state.size(), &payload, &header),
            -4);
  // 15 bytes are one short of a header, so the tag must not be matched although it is there.
  EXPECT_EQ(QvPluginProcessor2::FindStateChunk(C::kModuleTag, state.data(), 15, &payload, &header), -4);
  EXPECT_EQ(QvPluginProcessor2::FindStateChunk(C::kModuleTag, nullptr, 20, &payload, &header), -4);
}

TEST_F(State, TheProductsOwnStandaloneHostsKeepTheirSecondLayoutValue) {
  const Bytes s = GetState();
  Bytes globals = Payload(s, "VGCP");
  // The value lies 4 bytes into the record, after its type. 3 differs from the 0 a new processor
  // holds, so the two outcomes below can be told apart.
  QvByteOrder::StoreU32LE(globals.data() + C::kLayoutSecondAt + 4, 3);
  const Bytes state = Join({Chunk("RHCP", Module()), Chunk("VGCP", globals), Chunk("AMCP", Payload(s, "AMCP")),
                            Chunk("ADCP", Payload(s, "ADCP")), Chunk("BDCP", Payload(s, "BDCP"))});
  // 13 to 15 are the hosts that ignore the stored value and stay at 0; 12 and 16 lie just outside
  // on either side and must take the 3.
  for (uint32_t host : {0u, 12u, 13u, 14u, 15u, 16u}) {
    QvPluginProcessor2 other(host, nullptr, 2, 2);
    other.Lock();
    EXPECT_EQ(other.SetState(state.data(), state.size()), 0);
    TorsaCore_Param_Value v{};
    other.GetParameter(kQvIdLayoutSecond, &v);
    other.Unlock();
    EXPECT_EQ(v.value.i, host >= 13 && host <= 15 ? 0 : 3) << host;
  }
}

// Puts a real impulse response file into the test's folder and names that folder in the
// preferences, so that a preset holding only the relative name can find it.
struct StateIR : State {
  void SetUp() override {
    State::SetUp();
    ASSERT_TRUE(bundletest::WriteFile(folder.Sub("b.wav"), wav));
    processorworld::WritePreferences("{\"UserIRPath\": \"" + folder.Path() + "\"}");
  }
  void TearDown() override {
    State::TearDown();
    // The preferences outlive the fixture, so they are emptied here; otherwise later tests would
    // look in a folder that belonged to this one.
    processorworld::WritePreferences("");
  }
  const Bytes wav = IRTestImages::Wav(3, 1, 48000, 32, IRTestImages::Floats({0.5f, 0.25f}), "IR");
};

TEST_F(StateIR, AStateSelectingBReloadsItsImpulseResponses) {
  QvPresetImage b = processor->GetPreset(1);
  QvSetIRRecordPath(b.ir[0], "b.wav", 5);
  const Bytes s = GetState();
  Bytes globals = Payload(s, "VGCP");
  globals[C::kAbSelectionAt + 4] = 1;
  // Everything before this line only prepares bytes. With the log emptied here, the load counted
  // below can only come from SetState.
  enginelog::Calls().clear();
  EXPECT_EQ(SetState(Join({Chunk("RHCP", Module()), Chunk("VGCP", globals), Chunk("AMCP", Payload(s, "AMCP")),
                           Chunk("ADCP", Payload(s, "ADCP")), Chunk("BDCP", ImageOf(b))})),
            0);
  EXPECT_EQ(processor->GetCurrentSlot(), 1u);
  EXPECT_EQ(enginelog::CallsOf("loadIR(1,").size(), 1u);
  // 0 stands for a file that was loaded, where the default preset's records hold 1.
  EXPECT_EQ(processor->GetPreset(1).ir[0].loadResult, 0);
  EXPECT_EQ(std::strlen(processor->GetPreset(1).ir[0].uuid), 32u);
}

// Images that are refused whole.
struct RefusedImage {
  const char* name;
  // Offset of the field to overwrite in an otherwise acceptable image; the product takes one byte,
  // the other fields four.
  uint32_t at;
  uint32_t value;
  // The image is cut to this size after the field is written, so the write always lands inside a
  // full image. The two length cases write version 1 rather than the refused 2, which leaves the
  // length as their only fault.
  size_t size;
  int32_t result;
};

struct Refused : State, ::testing::WithParamInterface<RefusedImage> {};

TEST_P(Refused, TheSlotKeepsItsImage) {
  const RefusedImage& c = GetParam();
  Bytes image = ImageOf(processor->GetPreset(0));
  // A four-byte store here would also overwrite the three bytes behind the product, and the
  // refusal might then have another cause.
  if (c.at == L::kProductAt) {
    image[c.at] = static_cast<uint8_t>(c.value);
  } else {
    QvByteOrder::StoreU32LE(image.data() + c.at, c.value);
  }
  image.resize(c.size);
  // The target slot is captured before the load, since a refused image must not leave even part of
  // itself there.
  const Bytes before = ImageOf(processor->GetPreset(1));
  EXPECT_EQ(LoadImage(image, false, 1), c.result);
  EXPECT_EQ(ImageOf(processor->GetPreset(1)), before);
}

// A wrong field or a wrong length gives -425, even when only one byte is missing; an image of
// fewer than eight bytes gives -4 instead.
INSTANTIATE_TEST_SUITE_P(Images, Refused,
                         ::testing::Values(RefusedImage{"OtherProduct", L::kProductAt, 1, L::kBytes, -425},
                                           RefusedImage{"Count300", L::kValueCountAt, 300, L::kBytes, -425},
                                           RefusedImage{"OtherSize", L::kSizeAt, 11531, L::kBytes, -425},
                                           RefusedImage{"OtherVersion", L::kVersionAt, 2, L::kBytes, -425},
                                           RefusedImage{"Short", L::kVersionAt, 1, L::kBytes - 1, -425},
                                           RefusedImage{"BelowEight", L::kVersionAt, 1, 7, -4}),
                         [](const ::testing::TestParamInfo<RefusedImage>& info) {
                           // GoogleTest needs names that are unique and made of letters, digits
                           // and underscores, so a new case must follow that too.
                           return std::string(info.param.name);
                         });

TEST_F(State, AnOldImageIsBroughtUpToDateAndTheHostsBytesAreLeftAlone) {
  QvPresetImage old = processor->GetPreset(0);
  // Drop the trailing tempo, store the ADT delay as an int, and name an
  // absolute IR path.
  ASSERT_EQ(old.values[old.valueCount - 1].id, 0xD00u);
  // Only the count goes down, so the image says that it ends one value earlier; the loader has to
  // append the tempo again, with its default of 120.
  --old.valueCount;
  // The old form is a whole number of hundredths: the 2 stored here must come back as the float
  // 0.02.
  old.values[0] = {0x3001, QvIntValue(2)};
  QvSetIRRecordPath(old.ir[1], "C:\\x.wav", 8);
  old.ir[1].pbn = 64001;
  old.ir[1].loadResult = 0;
  const Bytes image = ImageOf(old);
  const Bytes copy = image;
  EXPECT_EQ(LoadImage(image, false, 1), 0);
  // The caller's bytes belong to the host, so the loader has to make its corrections on a copy of
  // its own.
  EXPECT_EQ(image, copy);
  const QvPresetImage& b = processor->GetPreset(1);
  EXPECT_EQ(b.valueCount, old.valueCount + 1);
  EXPECT_EQ(b.values[b.valueCount - 1].id, 0xD00u);
  EXPECT_TRUE(SameValue(b.values[b.valueCount - 1].value, F(120.0f)));
  EXPECT_TRUE(SameValue(b.values[0].value, F(0.02f)));
  // An absolute path is not kept. The whole record falls back with it: the path is empty, pbn is 0
  // and the load result is 1 again, as in a preset without an impulse response.
  EXPECT_STREQ(b.ir[1].path, "");
  EXPECT_EQ(b.ir[1].pbn, 0);
  EXPECT_EQ(b.ir[1].loadResult, 1);
}

TEST_F(State, ANameWithoutItsEndIsCutAtTheField) {
  Bytes image = ImageOf(processor->GetPreset(0));
  // Fills the whole field and leaves no terminator. The loader must put one into the last byte, or
  // reading the name would run on into the fields behind it.
  std::memset(image.data() + L::kNameAt, 'n', L::kNameBytes);
  EXPECT_EQ(LoadImage(image, false, 1), 0);
  EXPECT_EQ(std::strlen(processor->GetPreset(1).name), L::kNameBytes - 1);
}

TEST_F(State, APlainPresetFileSavesAndLoads) {
  const std::string path = folder.Sub("one.vorn");
  ASSERT_EQ(Set(kOutputLevel, F(-9.0f), 0), 0);
  processor->Lock();
  EXPECT_EQ(processor->SavePresetFile(path.c_str(), "One", 4), 0);
  processor->Unlock();
  const Bytes file = ReadFile(path);
  // A plain preset file is the bare image with nothing around it, which is why its size and bytes
  // can be compared directly.
  ASSERT_EQ(file.size(), L::kBytes);
  EXPECT_EQ(file, ImageOf(processor->GetPreset(0)));
  EXPECT_STREQ(processor->GetLastPresetPath(), path.c_str());
  // Moves the level away from the saved -9 so that the load has something to bring back.
  ASSERT_EQ(Set(kOutputLevel, F(-1.0f), 0), 0);
  processor->Lock();
  EXPECT_EQ(processor->LoadPresetFile(path.c_str()), 0);
  processor->Unlock();
  EXPECT_FLOAT_EQ(Get(kOutputLevel).value.f, -9.0f);
  EXPECT_FALSE(processor->IsModified(0));
  // Loading a file starts afresh: the preset is unmodified and there is no undo target, shown as
  // -1.
  EXPECT_EQ(Get(kQvIdUndoTarget).value.i, -1);
  uint8_t info[QvPluginProcessor2::kPresetInfoBytes];
  processor->GetPresetInfo(info);
  // The number given last to SavePresetFile stands at 12, the name at 16 and the path at 144, so
  // the name has 128 bytes before the path begins.
  EXPECT_EQ(QvByteOrder::LoadU32LE(info + 12), 4u);
  EXPECT_STREQ(reinterpret_cast<const char*>(info + 16), "One");
  EXPECT_STREQ(reinterpret_cast<const char*>(info + 144), path.c_str());
}

TEST_F(State, AnotherVariantsPresetFileIsRefused) {
  Bytes image = ImageOf(processor->GetPreset(0));
  image[L::kProductAt] = 1;
  const std::string path = folder.Sub("kesh.vorn");
  ASSERT_TRUE(bundletest::WriteFile(path, image));
  processor->Lock();
  EXPECT_EQ(processor->LoadPresetFile(path.c_str()), -425);
  // The extension decides how a missing file is reported: -3 for this one, and a code of -400 or
  // below for the plain one.
  EXPECT_EQ(processor->LoadPresetFile(folder.Sub("missing.iwv").c_str()), -3);
  EXPECT_LT(processor->LoadPresetFile(folder.Sub("missing.vorn").c_str()), -399);
  processor->Unlock();
}

// A store flag that is neither no nor yes reads as yes: saved again, the
// preset stays wrapped as a store preset.
TEST_F(State, APlainPresetsStoreFlagOtherThanZeroOrOneReadsAsOne) {
  // 0x100 has a lowest byte of zero, so a loader that looked at one byte would take it for no. The
  // whole 32-bit value counts: only 0 stays 0, the others become 1.
  for (uint32_t flag : {0u, 1u, 2u, 255u, 0x100u, 0xFFFFFFFFu}) {
    QvPresetImage image = processor->GetPreset(0);
    image.premium = flag;
    const std::string path = folder.Sub("flag.vorn");
    ASSERT_TRUE(bundletest::WriteFile(path, ImageOf(image)));
    processor->Lock();
    EXPECT_EQ(processor->LoadPresetFile(path.c_str()), 0) << flag;
    processor->Unlock();
    EXPECT_EQ(processor->GetPreset(0).premium, flag == 0 ? 0u : 1u) << flag;
  }
}

TEST_F(State, AStorePresetSavedUnderThePlainExtensionLoadsBack) {
  QvPresetImage store = processor->GetPreset(0);
  store.premium = 1;
  store.pbn = 64001;
  // Loaded into slot 0 with apply set, so that the store preset is the one the save below writes.
  ASSERT_EQ(LoadImage(ImageOf(store), true, 0), 0);
  const std::string path = folder.Sub("store.vorn");
  processor->Lock();
  EXPECT_EQ(processor->SavePresetFile(path.c_str(), "Store", 0), 0);
  processor->Unlock();
  const Bytes file = ReadFile(path);
  ASSERT_FALSE(file.empty());
  // The store flag decides the form, not the extension: the file starts as wrapped text, where a
  // plain preset's would be the bare image.
  EXPECT_EQ(file[0], '{');
  // And under an upper-case store extension.
  ASSERT_TRUE(bundletest::WriteFile(folder.Sub("store.IWV"), file));
  for (const std::string& p : {path, folder.Sub("store.IWV")}) {
    // Overwrites the slot with the other slot's plain preset before each load, so that the flag,
    // the pbn and the name found afterwards must come from the file.
    ASSERT_EQ(LoadImage(ImageOf(processor->GetPreset(1)), true, 0), 0);
    processor->Lock();
    EXPECT_EQ(processor->LoadPresetFile(p.c_str()), 0) << p;
    processor->Unlock();
    EXPECT_EQ(processor->GetPreset(0).premium, 1u);
    EXPECT_EQ(processor->GetPreset(0).pbn, 64001u);
    EXPECT_STREQ(processor->GetPreset(0).name, "Store");
  }
  QvBuffer out;
  processor->Lock();
  EXPECT_EQ(processor->SavePresetToTradewellBuffer(out), 0);
  processor->Unlock();
  EXPECT_EQ(out.GetBlock()[0], '{');
}

TEST_F(State, LongNamesAreCutAtACharacter) {
  std::string name(126, 'a');
  name += "\xC3\xA9";  // two bytes: the second would not fit
  processor->Lock();
  EXPECT_EQ(processor->SavePresetFile(folder.Sub("long.vorn").c_str(), name.c_str(), 0), 0);
  processor->Unlock();
  // The text is 128 bytes long and 127 would fit. Cutting there would leave half of the two-byte
  // character, so the cut moves back to 126.
  EXPECT_EQ(std::string(processor->GetPreset(0).name), std::string(126, 'a'));
}

}  // namespace
}  // namespace processortest
