// The user's impulse responses: their folder, the paths that may name them,
// and their loading into the two mixer channels.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder.h"
#include "plugin/core/testing/bundle_writer.h"
#include "plugin/core/testing/ir_test_images.h"
#include "processor_fixture.h"

namespace processortest {
namespace {

// Loads impulse responses from a temporary user folder and follows each into the engine log, the
// preset's record and the history recorder. Tone makes a decaying sine for the test file; the
// fixture writes it inside the folder and again outside it, with a link leading there. Load is the
// common way in, and takes the lock around LoadUserIR. Failures come in two sorts: a refused path
// returns -4 before the engine is called, while a missing file has its own code. The last tests
// apply a preset again and look at how the folder itself is chosen.
std::vector<float> Tone(size_t n) {
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = 0.7f * std::exp(-0.003f * static_cast<float>(i)) * std::sin(0.3f * i);
  return s;
}

struct UserIR : ProcessorFixture {
  void SetUp() override {
    ASSERT_TRUE(folder.MakeFolder("Cabs"));
    ASSERT_TRUE(bundletest::WriteFile(folder.Sub("Cabs/tone.wav"), wav));
    ASSERT_TRUE(bundletest::WriteFile(outside.Sub("secret.wav"), wav));
    // The link lies inside the user's folder but leads out of it, so a path through it has no
    // parent step and still ends outside. LinkOutside uses it.
    ASSERT_EQ(::symlink(outside.Path().c_str(), folder.Sub("away").c_str()), 0);
    Make();
    StartQuietly();
    // Both mixer channels play the user's impulse responses.
    ASSERT_EQ(Set(kQvIdUserIr1, B(true), 4), 0);
    ASSERT_EQ(Set(kQvIdUserIr2, B(true), 4), 0);
    // The setup's own engine calls are dropped here, so the tests can count loadIR calls from
    // zero.
    enginelog::Calls().clear();
    processor->Lock();
    // Switching the channels over may leave the preset marked as modified, so the flag is reset; a
    // test that finds it set then knows the load did it.
    processor->SetParameter(kQvIdModified, &kNotModified, 4);
    processor->Unlock();
  }
  static constexpr TorsaCore_Param_Value kNotModified = {1, {0}};
  void TearDown() override {
    // The base goes first, so the preferences are reset only after its own teardown has run.
    ProcessorFixture::TearDown();
    processorworld::WritePreferences("");
  }
  // A load with fromHistory true is a replay and adds no entry, otherwise undo would push onto the
  // history it is walking.
  int32_t Load(uint32_t channel, const std::string& path, bool fromHistory = false) {
    processor->Lock();
    const int32_t r =
        processor->LoadUserIR(channel, QvString(folder.Path().c_str()), QvString(path.c_str()), fromHistory);
    processor->Unlock();
    return r;
  }
  // The reference is to slot 0's own record, so it shows the state at the time of the call and
  // later loads change it.
  const QvIRRecord& Record(uint32_t channel) { return processor->GetPreset(0).ir[channel]; }

  TempFolder folder;
  TempFolder outside;
  const std::vector<uint8_t> wav =
      IRTestImages::Wav(3, 1, 48000, 32, IRTestImages::Floats(Tone(1024)), "Tone");
};

TEST_F(UserIR, AnIRLoadsIntoItsChannelAndIsRecordedInThePreset) {
  EXPECT_EQ(Load(0, "Cabs/tone.wav"), 0);
  EXPECT_EQ(enginelog::CallsOf("loadIR(1,").size(), 1u);
  // The channel's slot selector names slot 2 for channel 1.
  EXPECT_EQ(enginelog::CallsOf("setParameter(12,").size(), 1u);
  EXPECT_STREQ(Record(0).path, "Cabs/tone.wav");
  EXPECT_EQ(std::strlen(Record(0).uuid), 32u);
  EXPECT_EQ(Record(0).loadResult, 0);
  EXPECT_TRUE(processor->IsModified(0));
  ASSERT_EQ(history.pushes.size(), 1u);
  EXPECT_EQ(history.pushes[0].what, "ir");
  // The recorder gets the channel number as the id, here 0.
  EXPECT_EQ(history.pushes[0].id, 0u);
  EXPECT_EQ(history.pushes[0].newPath, "Cabs/tone.wav");
  EXPECT_EQ(history.pushes[0].oldPath, "");
  uint8_t info[QvPluginProcessor2::kIRInfoBytes];
  processor->GetIRInfo(info);
  EXPECT_STREQ(reinterpret_cast<const char*>(info + QvPresetImageLayout::kIrPathAt), "Cabs/tone.wav");
  // 33 bytes are the 32 characters of the uuid and its closing zero.
  EXPECT_EQ(std::memcmp(info + QvPresetImageLayout::kIrUuidAt, Record(0).uuid, 33), 0);
  // The second channel's record follows the first. Its result reads 1, the value of a channel that
  // has had no load, while 0 means loaded.
  EXPECT_EQ(info[QvPresetImageLayout::kIrRecordBytes + QvPresetImageLayout::kIrResultAt], 1);
}

TEST_F(UserIR, StoredBackslashesReadAsFolders) {
  EXPECT_EQ(Load(1, "Cabs\\tone.wav"), 0);
  EXPECT_EQ(enginelog::CallsOf("loadIR(2,").size(), 1u);
  // The preset keeps the path as it was given; backslashes are turned into folders only to find
  // the file.
  EXPECT_STREQ(Record(1).path, "Cabs\\tone.wav");
}

TEST_F(UserIR, TheSamePathAgainLoadsAgainWithoutAnEntry) {
  ASSERT_EQ(Load(0, "Cabs/tone.wav"), 0);
  enginelog::Calls().clear();
  history.pushes.clear();
  EXPECT_EQ(Load(0, "Cabs/tone.wav"), 0);
  EXPECT_EQ(enginelog::CallsOf("loadIR(1,").size(), 1u);
  // Old and new path are equal, so there is nothing to undo, but the engine still gets the data
  // again.
  EXPECT_TRUE(history.pushes.empty());
}

TEST_F(UserIR, AnEmptyPathFromTheHistoryEmptiesTheSlot) {
  ASSERT_EQ(Load(0, "Cabs/tone.wav"), 0);
  enginelog::Calls().clear();
  history.pushes.clear();
  EXPECT_EQ(Load(0, "", true), 0);
  // Emptying a slot is also a loadIR call, with a null pointer and zero length.
  EXPECT_EQ(enginelog::CallsOf("loadIR(1,0,0"), (std::vector<std::string>{"loadIR(1,0,0,null,0)"}));
  EXPECT_STREQ(Record(0).path, "");
  EXPECT_TRUE(history.pushes.empty());
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct RefusedPath {
  const char* name;
  uint32_t channel;
  std::string path;
};

class UserIRRefused : public UserIR, public ::testing::WithParamInterface<RefusedPath> {};

TEST_P(UserIRRefused, NothingIsLoaded) {
  EXPECT_EQ(Load(GetParam().channel, GetParam().path), -4);
  EXPECT_TRUE(enginelog::CallsOf("loadIR").empty());
  EXPECT_STREQ(Record(0).path, "");
  // A refusal leaves the record as it was: 1 is the value from before any load, not a code for
  // this error.
  EXPECT_EQ(Record(0).loadResult, 1);
  EXPECT_TRUE(history.pushes.empty());
  EXPECT_FALSE(processor->IsModified(0));
}

// Each path fails for its own reason. "Cabs/../../x.wav" enters one folder and climbs two, ending
// one above the root, and the backslash form must be judged the same way. The file behind
// "away/secret.wav" does exist, so only the resolved target can give it away.
INSTANTIATE_TEST_SUITE_P(Paths, UserIRRefused,
                         ::testing::Values(RefusedPath{"ThirdChannel", 2, "Cabs/tone.wav"},
                                           RefusedPath{"PathOf4095Bytes", 0, std::string(4095, 'a')},
                                           RefusedPath{"ParentFolder", 0, "../x.wav"},
                                           RefusedPath{"ParentInside", 0, "Cabs/../../x.wav"},
                                           RefusedPath{"StoredParent", 0, "Cabs\\..\\..\\x.wav"},
                                           RefusedPath{"Absolute", 0, "/abs.wav"},
                                           RefusedPath{"DriveBackslash", 0, "C:\\x.wav"},
                                           RefusedPath{"DriveSlash", 0, "c:/x.wav"},
                                           RefusedPath{"Unc", 0, "\\\\server\\share\\x.wav"},
                                           RefusedPath{"LinkOutside", 0, "away/secret.wav"}),
                         [](const ::testing::TestParamInfo<RefusedPath>& info) { return info.param.name; });

TEST_F(UserIR, AChannelThatPlaysACabinetTakesNoIR) {
  // Off, the channel plays a cabinet again, and a load then returns kNoDescriptor without touching
  // the record or the history.
  ASSERT_EQ(Set(kQvIdUserIr1, B(false), 4), 0);
  EXPECT_EQ(Load(0, "Cabs/tone.wav"), K47CoreAdapter::kNoDescriptor);
  EXPECT_STREQ(Record(0).path, "");
  EXPECT_TRUE(history.pushes.empty());
}

TEST_F(UserIR, AMissingFileFailsAndTheRecordKeepsWhatItHad) {
  EXPECT_EQ(Load(0, "Cabs/missing.wav"), K47CoreAdapter::kIrFileMissing);
  EXPECT_STREQ(Record(0).path, "");
  EXPECT_TRUE(history.pushes.empty());
}

TEST_F(UserIR, ApplyingThePresetLoadsItsIRsAgainAndEmptiesThoseThatFail) {
  ASSERT_EQ(Load(0, "Cabs/tone.wav"), 0);
  ASSERT_EQ(bundletest::WriteFile(folder.Sub("Cabs/second.wav"), wav), true);
  ASSERT_EQ(Load(1, "Cabs/second.wav"), 0);
  // The file goes only after its load has succeeded, so the failure comes from applying the preset
  // and not from Load.
  ASSERT_EQ(::unlink(folder.Sub("Cabs/second.wav").c_str()), 0);
  // The preset is applied from the user's folder in the preferences.
  processorworld::WritePreferences("{\"UserIRPath\": \"" + folder.Path() + "\"}");
  enginelog::Calls().clear();
  processor->Lock();
  EXPECT_EQ(processor->ApplyPreset(&processor->GetPreset(0), true, false), 0);
  processor->Unlock();
  // The 8192 bytes are 2048 floats of 4 bytes, twice the 1024 samples in the file.
  EXPECT_EQ(enginelog::CallsOf("loadIR(1,1,"), (std::vector<std::string>{"loadIR(1,1,2048,data,8192)"}));
  EXPECT_EQ(enginelog::CallsOf("loadIR(2,0,0"), (std::vector<std::string>{"loadIR(2,0,0,null,0)"}));
  EXPECT_EQ(Record(0).loadResult, 0);
  EXPECT_EQ(Record(1).loadResult, K47CoreAdapter::kIrFileMissing);
  // The engine slot is emptied, but the record keeps its path next to the failure code, so the
  // preset still names the file it wants.
  EXPECT_STREQ(Record(1).path, "Cabs/second.wav");
}

TEST_F(UserIR, TheFolderComesFromThePreferencesElseTheDocuments) {
  processorworld::WritePreferences("{\"UserIRPath\": \"" + folder.Path() + "\"}");
  // A new processor is made for each preference text, so that none carries over a folder found
  // earlier.
  auto fresh = std::make_unique<QvPluginProcessor2>(0, nullptr, 2, 2);
  EXPECT_STREQ(fresh->GetUserIRFolder().CStr(), folder.Path().c_str());
  // Text that cannot be parsed counts as no preference and leads to the documents folder.
  processorworld::WritePreferences("not json");
  fresh = std::make_unique<QvPluginProcessor2>(0, nullptr, 2, 2);
  const std::string documents = processorworld::DocumentsFolder() + "/Vantrel/Ironwake/Impulse Responses";
  EXPECT_STREQ(fresh->GetUserIRFolder().CStr(), documents.c_str());
  // Only an existing folder named from the root counts.
  for (const std::string& stale : {folder.Path() + "/gone", std::string("relative/irs"), std::string("")}) {
    // The three stale values are a folder that is not there, a relative path and an empty one;
    // each must fall back to the documents folder.
    processorworld::WritePreferences("{\"UserIRPath\": \"" + stale + "\"}");
    fresh = std::make_unique<QvPluginProcessor2>(0, nullptr, 2, 2);
    EXPECT_STREQ(fresh->GetUserIRFolder().CStr(), documents.c_str()) << stale;
  }
  struct stat info;
  // Nothing in this test makes the fallback folder, yet it must be there as a real directory.
  EXPECT_EQ(::stat(documents.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  QvString path;
  // The relative path is joined to the folder with a slash; the file need not exist for that.
  EXPECT_TRUE(fresh->MakeUserIRPath(&path, QvString("a/b.wav")));
  EXPECT_STREQ(path.CStr(), (documents + "/a/b.wav").c_str());
}

}  // namespace
}  // namespace processortest
