// A save killed from outside at any moment leaves the last whole session,
// or none before the first save; the preferences file, written the same
// way, likewise.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/qv_preferences.h"
#include "platform/vst3/hosting/kit_object.h"
#include "platform/vst3/interface_ptr.h"
#include "standalone/hosting/session_file.h"
#include "standalone/hosting/tests/session_helper/round_state.h"

// Starts a helper process that saves in a loop of rounds, kills it after a varying wait and reads
// back what it left on disk. RunAndKill does the starting and killing, while the fixture gives
// each test its own directory and the generator for the waits. The session test restores into a
// RoundChecker, which turns the state bytes into a round number; the preferences test compares two
// stored values that have to belong to the same round. environ is handed to the helper, so a
// variable set by a test reaches it.
extern char** environ;

namespace Steinberg::Hosting {
namespace {

namespace fs = std::filesystem;

// Keeps the round of the state it is given, 0 for a torn one.
class RoundChecker : public KitObject<Vst::IComponent> {
 public:
  uint32_t round = 0;
  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  tresult getControllerClassId(TUID) override { return kResultFalse; }
  tresult setIoMode(Vst::IoMode) override { return kResultOk; }
  int32 getBusCount(Vst::MediaType, Vst::BusDirection) override { return 0; }
  tresult getBusInfo(Vst::MediaType, Vst::BusDirection, int32, Vst::BusInfo&) override { return kResultFalse; }
  tresult getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&) override { return kNotImplemented; }
  tresult activateBus(Vst::MediaType, Vst::BusDirection, int32, TBool) override { return kResultOk; }
  tresult setActive(TBool) override { return kResultOk; }
  tresult setState(IBStream* stream) override {
    // There is room for one byte more than a whole state, so a state that is too long arrives with
    // a wrong length. A buffer of the exact size would cut it to one that looks whole.
    std::vector<uint8_t> bytes(RoundState(0).size() + 1);
    int32 n = 0;
    stream->read(bytes.data(), static_cast<int32>(bytes.size()), &n);
    bytes.resize(static_cast<size_t>(n));
    round = RoundOf(bytes);
    return kResultOk;
  }
  tresult getState(IBStream*) override { return kResultFalse; }
};

// Starts the helper, lets it run for a while and kills it.
void RunAndKill(const std::vector<std::string>& args, std::chrono::milliseconds after) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, SESSION_HELPER, nullptr, nullptr, argv.data(), environ), 0);
  std::this_thread::sleep_for(after);
  ::kill(child, SIGKILL);
  int status = 0;
  // This reaps the child and makes sure it is gone before the caller looks at its files.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself: " << status;
}

class SessionKillSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/iw_session_kill_XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
  std::mt19937 random_{20261231};
};

TEST_F(SessionKillSlow, AKilledSaveLeavesAWholeSessionOrNone) {
  const std::string path = dir_ + "/Vorn.session";
  std::uniform_int_distribution<int> wait(0, 400);
  uint32_t newest = 0;
  int whole = 0;
  for (int kill = 0; kill < 20; ++kill) {
    RunAndKill({"session_helper", "session", path}, std::chrono::milliseconds(kill == 0 ? 0 : wait(random_)));
    auto checker = InterfacePtr<RoundChecker>::adopt(new RoundChecker);
    std::vector<std::string> warnings;
    const int32_t r = KtrRestoreSession(checker.get(), path, [&](const std::string& w) { warnings.push_back(w); });
    // gtest evaluates the message only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // -4 passes as "no session yet" only while newest is 0. Once a restore has given, say, round
    // 3, newest stays above 0 and a later -4 fails the test.
    if (r == -4) {
      EXPECT_EQ(newest, 0u) << "kill " << kill << ": the session is gone";
      continue;
    }
    ASSERT_EQ(r, 0) << "kill " << kill;
    EXPECT_NE(checker->round, 0u) << "kill " << kill << ": the session is torn";
    // Each run starts again at round 1.
    newest = checker->round;
    ++whole;
  }
  EXPECT_FALSE(fs::exists(path + ".rejected"));
  // Most kills come after a save; the temporaries left show kills that met
  // one under way, which restoring never read.
  EXPECT_GT(whole, 10);
  int torn = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) torn += entry.path().filename().string().rfind(".writeall", 0) == 0;
  std::printf("%d whole sessions after 20 kills; %d kills left a temporary\n", whole, torn);
}

TEST_F(SessionKillSlow, AKilledPreferencesSaveLeavesTheOlderFileWhole) {
  // The helper inherits this through environ, so it has to be set before the first spawn.
  ASSERT_EQ(::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1), 0);
  std::uniform_int_distribution<int> wait(20, 300);
  for (int kill = 0; kill < 10; ++kill) {
    RunAndKill({"session_helper", "prefs"}, std::chrono::milliseconds(wait(random_)));
    QvPreferences prefs("Vantrel", "Vorn", "Ironwake", 0);
    // A failed load is accepted only while there is no file; one that exists but does not load
    // counts as torn.
    if (!prefs.Load()) {
      EXPECT_FALSE(fs::exists(dir_ + "/Vantrel/Vorn/Ironwake.prefs")) << "kill " << kill << ": a torn file";
      continue;
    }
    const int32_t round = prefs.GetValue("Round", QvVariant()).ToInt32();
    EXPECT_GT(round, 0) << "kill " << kill;
    // The expected text is derived from the round, so a file mixing two saves shows: Round 7
    // beside the text of round 6 fails.
    EXPECT_STREQ(prefs.GetValue("Blob", QvVariant()).GetString().CStr(),
                 RoundText(static_cast<uint32_t>(round)).c_str())
        << "kill " << kill;
  }
}

}  // namespace
}  // namespace Steinberg::Hosting
