/*
 * Loads impulse responses from files on disk through the adapter and checks the engine call, the
 * return code and the fields left in info. The expected uuid is computed separately by running the
 * same bytes through QvImpulseResponse and hashing the converted samples. Files are written to a
 * temporary folder owned by the fixture. The refused cases also check that no call reached the
 * engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "foundation/qv_digest.h"
#include "foundation/tests/temp_folder.h"
#include "plugin/core/ir/impulse_response.h"
#include "plugin/core/testing/bundle_writer.h"
#include "plugin/core/testing/ir_test_images.h"

namespace {

using Calls = std::vector<std::string>;

// A decaying cosine whose last sample is forced to zero. n must be at least 1, because s[n - 1] is
// written without a check.
std::vector<float> Tone(size_t n) {
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = 0.8f * std::exp(-0.004f * static_cast<float>(i)) * std::cos(0.2f * i);
  s[n - 1] = 0.0f;
  return s;
}

// The uuid the adapter should give a file: the MD5 of its engine form.
std::string EngineFormMd5(const std::vector<uint8_t>& wav) {
  // The conversion allocates samples and the caller frees it. The hash covers 4 bytes per float,
  // so 2048 samples give 8192 bytes, the size seen in the loadIR log.
  QvImpulseResponse ir;
  EXPECT_EQ(ir.LoadMemory(wav.data(), wav.size(), QvImpulseResponse::kFormatWAV, QvString("x"), true), 0);
  float* samples = nullptr;
  uint64_t count = 0;
  uint64_t channels = 0;
  EXPECT_EQ(ir.ConvertToEngineFormat(samples, count, channels, 0), 0);
  QvString hex;
  QvDigest::Md5Hex(samples, static_cast<int32_t>(4 * count), hex);
  std::free(samples);
  return hex.CStr();
}

struct IrFileFixture : AdapterFixture {
  std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
    const std::string path = temp.Sub(name);
    EXPECT_TRUE(bundletest::WriteFile(path, bytes));
    return path;
  }
  // Reads what the last LoadIRFile left in info; a call that stopped early leaves it empty.
  std::string Uuid() const { return info.MemberConst("uuid").GetString().CStr(); }
  TempFolder temp;
  QvVariant info;
  const std::vector<uint8_t> wav =
      IRTestImages::Wav(3, 1, 48000, 32, IRTestImages::Floats(Tone(2048)), "Tone");
};

TEST_F(IrFileFixture, AWavFileLoadsIntoItsSlot) {
  StartQuietly();
  EXPECT_EQ(adapter->LoadIRFile(4, QvString(Write("tone.wav", wav).c_str()), info), 0);
  EXPECT_EQ(enginelog::Calls(), (Calls{"loadIR(4,1,2048,data,8192)"}));
  EXPECT_EQ(Uuid(), EngineFormMd5(wav));
  EXPECT_EQ(info.MemberConst("tradewell").GetType(), kQvVariantDictionary);
}

TEST_F(IrFileFixture, SlotsBeyondTheLastAreRefusedAfterTheConversion) {
  StartQuietly();
  // Slots run from 0 to 127, so 128 is the first one refused. The file itself is good, which
  // leaves the slot as the only reason for -4.
  EXPECT_EQ(adapter->LoadIRFile(128, QvString(Write("tone.wav", wav).c_str()), info), -4);
  EXPECT_TRUE(enginelog::Calls().empty());
  // The file was read and converted: the conversion filled in its store fields.
  EXPECT_EQ(info.MemberConst("tradewell").GetType(), kQvVariantDictionary);
  // The uuid is set only after the slot is accepted, so its absence tells this exit from a
  // completed load.
  EXPECT_TRUE(info.MemberConst("uuid").IsEmpty());
}

TEST_F(IrFileFixture, AnAiffFileLoadsToo) {
  StartQuietly();
  std::vector<int16_t> decay = IRTestImages::Decay(2048);
  std::vector<uint8_t> bigEndian;
  // AIFF stores the high byte first. The shift works on the unsigned value, so a negative sample
  // splits cleanly: -2 is 0xFFFE and gives FF, then FE.
  for (const int16_t s : decay) {
    bigEndian.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    bigEndian.push_back(static_cast<uint8_t>(s & 0xFF));
  }
  EXPECT_EQ(adapter->LoadIRFile(2, QvString(Write("decay.aif", IRTestImages::Aiff48k(1, 16, bigEndian)).c_str()), info),
            0);
  EXPECT_EQ(enginelog::Calls(), (Calls{"loadIR(2,1,2048,data,8192)"}));
  // An MD5 in hex is 32 characters; only the length is checked here, not the value.
  EXPECT_EQ(Uuid().size(), 32u);
}

TEST_F(IrFileFixture, AMissingFileGives103) {
  StartQuietly();
  EXPECT_EQ(adapter->LoadIRFile(1, QvString(temp.Sub("none.wav").c_str()), info), -103);
  // A folder in place of a file gets the same code as a path that does not exist.
  EXPECT_EQ(adapter->LoadIRFile(1, QvString(temp.Path().c_str()), info), -103);
  EXPECT_TRUE(enginelog::Calls().empty());
}

TEST_F(IrFileFixture, AFileNothingReadsGivesTheContainersError) {
  StartQuietly();
  const std::vector<uint8_t> junk(300, 'j');
  QvImpulseResponse ir;
  // The expected code comes from the container loader itself, so the test checks that the adapter
  // passes it on unchanged and does not depend on its value. The assertion below makes sure it is
  // an error at all.
  const int32_t containerError = ir.Load(junk.data(), junk.size(), QvString("x"), true);
  ASSERT_LT(containerError, 0);
  EXPECT_EQ(adapter->LoadIRFile(1, QvString(Write("junk.wav", junk).c_str()), info), containerError);
  // Bytes that begin like an AIFF file but are none fall through to the container too.
  std::vector<uint8_t> form(300, 'j');
  // Only the four-byte tag is right; the rest stays filler, so the file is recognised by its start
  // and then fails as AIFF.
  std::memcpy(form.data(), "FORM", 4);
  EXPECT_EQ(adapter->LoadIRFile(1, QvString(Write("form.aif", form).c_str()), info),
            ir.Load(form.data(), form.size(), QvString("x"), true));
  EXPECT_TRUE(enginelog::Calls().empty());
}

}  // namespace
