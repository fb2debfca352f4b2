/*
 * Saves and restores sessions through real files in a temporary folder, with StateComponent
 * standing in for a plug-in. A session is a PROC block around a COMP block around the component's
 * state, each block being a four-byte tag and a little-endian size before its content. The fixture
 * owns the folder, the component and the warnings collected by restore(), and SessionRestore
 * reuses it for a table of well-formed and damaged images. The last tests check the block
 * functions on memory streams and the path a session is given.
 */
#include "standalone/hosting/session_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/vst3/hosting/kit_object.h"
#include "platform/vst3/interface_ptr.h"
#include "standalone/hosting/ktr_vst_host.h"
#include "standalone/hosting/session_blocks.h"

namespace Steinberg::Hosting {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A component whose state is its bytes: setState takes what it is given,
// refusing a state that does not begin "ST"; getState writes them back or
// fails when told to.
class StateComponent : public KitObject<Vst::IComponent> {
 public:
  // Begins with "ST" but differs from kSaved, so a test can tell a restored state from an
  // untouched one.
  Bytes state = {'S', 'T', 'd', 'e', 'f'};
  bool failGetState = false;
  // Counts refused calls too, so 0 means a restore never reached the component.
  int setStateCalls = 0;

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
    ++setStateCalls;
    Bytes got;
    uint8 chunk[4096];
    int32 n = 0;
    while (stream->read(chunk, sizeof chunk, &n) == kResultOk && n > 0) got.insert(got.end(), chunk, chunk + n);
    // Checked before state is assigned, so a refused state leaves the old one in place.
    if (got.size() < 2 || got[0] != 'S' || got[1] != 'T') return kResultFalse;
    state = got;
    return kResultOk;
  }
  tresult getState(IBStream* stream) override {
    if (failGetState) return kResultFalse;
    int32 n = 0;
    return stream->write(state.data(), static_cast<int32>(state.size()), &n);
  }
};

void PutLe32(Bytes& b, uint32_t v) {
  // Lowest byte first: 13 becomes 0D 00 00 00.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A session file image: PROC size, COMP size and state as given.
Bytes Session(const Bytes& state, int64_t procSize = -1, int64_t compSize = -1) {
  // The tag's letters stand in reverse order in the file, as do those of the COMP tag below.
  Bytes b = {'C', 'O', 'R', 'P'};
  // A negative argument means the true size. PROC counts the 8 bytes of the COMP header as well:
  // the 13 bytes of kSaved give 21 here and 13 for COMP.
  PutLe32(b, static_cast<uint32_t>(procSize >= 0 ? procSize : 8 + static_cast<int64_t>(state.size())));
  b.insert(b.end(), {'P', 'M', 'O', 'C'});
  // The parameter is 64 bits wide so that a test can pass 2 to the 31st, or -1 for the true size,
  // before it is cut to 32 bits.
  PutLe32(b, static_cast<uint32_t>(compSize >= 0 ? compSize : static_cast<int64_t>(state.size())));
  b.insert(b.end(), state.begin(), state.end());
  return b;
}

const Bytes kSaved = {'S', 'T', 's', 'a', 'v', 'e', 'd', '-', 's', 't', 'a', 't', 'e'};

class SessionFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/iw_session_XXXXXX";
    dir_ = ::mkdtemp(pattern);
    // Only the name is formed; no file exists until a test writes or saves one.
    path_ = dir_ + "/Vorn.session";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const Bytes& bytes, const std::string& path = "") const {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read at once.
    std::ofstream(path.empty() ? path_ : path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A missing file reads as empty, so tests that care about the difference also ask fs::exists.
  static Bytes read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  int32_t restore() {
    // Warnings are collected rather than printed, so tests can check their number and text.
    return KtrRestoreSession(component_.get(), path_, [this](const std::string& w) { warnings_.push_back(w); });
  }

  std::string dir_, path_;
  InterfacePtr<StateComponent> component_ = InterfacePtr<StateComponent>::adopt(new StateComponent);
  std::vector<std::string> warnings_;
};

TEST_F(SessionFile, SavesTheComponentsStateInsideTwoBlocks) {
  component_->state = kSaved;
  ASSERT_EQ(KtrSaveSession(component_.get(), path_), 0);
  EXPECT_EQ(read(path_), Session(kSaved));
  // Changed after the save, so finding kSaved again proves that the restore brought it back.
  component_->state = {'S', 'T'};
  EXPECT_EQ(restore(), 0);
  EXPECT_EQ(component_->state, kSaved);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SessionFile, WithoutAStateSavesAnEmptyProcBlock) {
  component_->failGetState = true;
  // A component that cannot give its state does not fail the save: the file is just the PROC
  // header with size 0.
  ASSERT_EQ(KtrSaveSession(component_.get(), path_), 0);
  EXPECT_EQ(read(path_), (Bytes{'C', 'O', 'R', 'P', 0, 0, 0, 0}));
  ASSERT_EQ(KtrSaveSession(nullptr, path_), 0);
  EXPECT_EQ(read(path_).size(), 8u);
  // An empty PROC block restores without error and without calling setState.
  EXPECT_EQ(restore(), 0);
  EXPECT_EQ(component_->setStateCalls, 0);
}

TEST_F(SessionFile, MakesTheFolderAndLeavesWhatIsNoFileAlone) {
  // Two folder levels are missing here, and the save has to create both.
  const std::string deep = dir_ + "/Vantrel/Vorn/Vorn.session";
  ASSERT_EQ(KtrSaveSession(component_.get(), deep), 0);
  EXPECT_EQ(read(deep), Session(component_->state));
  fs::create_directory(path_);
  // A folder in the file's place makes the save fail and must not be removed or replaced.
  EXPECT_LT(KtrSaveSession(component_.get(), path_), 0);
  EXPECT_TRUE(fs::is_directory(path_));
  fs::remove(path_);
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  EXPECT_LT(KtrSaveSession(component_.get(), path_), 0);  // returns rather than waiting for a reader
  EXPECT_TRUE(fs::is_fifo(path_));
}

// RLIMIT_FSIZE binds root too: a save that cannot write the whole image
// fails and leaves the older session as it was.
TEST_F(SessionFile, ASaveThatCannotWriteKeepsTheOlderSession) {
  write(Session(kSaved));
  component_->state.assign(4096, 'x');
  // The limit is set in a child process because a lowered hard limit cannot in general be raised
  // again, and it would bind the remaining tests.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The image needs 4112 bytes, 4096 of state and 16 of headers, so it cannot fit in 1024. With
    // SIGXFSZ ignored, the write returns an error instead of killing the child.
    rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // _Exit skips destructors and the test framework's own ending, which belong to the parent. The
    // child answers 0 when the save failed as expected and 3 when it did not.
    std::_Exit(KtrSaveSession(component_.get(), path_) < 0 ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells a child that ended by itself from one killed by a signal, for which the exit status
  // would mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read(path_), Session(kSaved));
}

TEST_F(SessionFile, AnAbsentFileIsNoError) {
  // -4 sets a missing file apart from a refused one, which gives -1 and a warning.
  EXPECT_EQ(restore(), -4);
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(component_->setStateCalls, 0);
}

// With both flags false the file is accepted but holds nothing to restore: the answer is 0, the
// component is unchanged and the file stays.
struct RestoreCase {
  const char* name;
  Bytes file;
  bool restored;  // the component got kSaved
  bool refused;   // -1, a warning and the file kept aside
};

Bytes Junk3() {
  // Three bytes put the PROC tag at offset 3, so it is found only by a search that does not step
  // in fours.
  Bytes b = {0xAA, 0xBB, 0xCC};
  const Bytes s = Session(kSaved);
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

Bytes ProcWithoutComp() {
  Bytes b = {'C', 'O', 'R', 'P'};
  // The size is true to the eight bytes that follow, so the missing COMP tag is the only thing
  // wrong.
  PutLe32(b, 8);
  b.insert(b.end(), {'x', 'x', 'x', 'x', 'y', 'y', 'y', 'y'});
  return b;
}

class SessionRestore : public SessionFile, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(SessionRestore, RestoresOnlyWhatEverySizeHolds) {
  const RestoreCase& c = GetParam();
  write(c.file);
  const Bytes before = component_->state;
  EXPECT_EQ(restore(), c.refused ? -1 : 0);
  // Cases that restore nothing compare with the state from before the call, so a partly applied
  // restore would show.
  EXPECT_EQ(component_->state, c.restored ? kSaved : before);
  EXPECT_EQ(warnings_.size(), c.refused ? 1u : 0u);
  if (c.refused) {
    // The count was only expected above, which does not stop the test; this assertion does, before
    // warnings_[0] is read.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(path_), std::string::npos) << warnings_[0];
    // A refused file is moved aside with its bytes unchanged, so it is gone from its old place.
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(read(path_ + ".rejected"), c.file);
  } else {
    EXPECT_EQ(read(path_), c.file);
    EXPECT_FALSE(fs::exists(path_ + ".rejected"));
  }
}

// Fewer than eight bytes cannot hold a block header and count as nothing to restore. A COMP size
// of 3 still gives back all 13 bytes of state, while 14, one more than the file holds, is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, SessionRestore,
    ::testing::Values(RestoreCase{"Empty", {}, false, false},
                      RestoreCase{"FiveBytes", {'C', 'O', 'R', 'P', 9}, false, false},
                      RestoreCase{"SevenBytes", {'C', 'O', 'R', 'P', 9, 0, 0}, false, false},
                      RestoreCase{"ProcOfSizeZero", {'C', 'O', 'R', 'P', 0, 0, 0, 0}, false, false},
                      RestoreCase{"JunkBeforeTheProcTag", Junk3(), true, false},
                      RestoreCase{"CompSmallerThanTheState", Session(kSaved, -1, 3), true, false},
                      RestoreCase{"CompOfSizeZero", Session(kSaved, -1, 0), false, false},
                      RestoreCase{"ProcBeyondTheEnd", Session(kSaved, 1000000), false, true},
                      RestoreCase{"CompBeyondTheEnd", Session(kSaved, -1, 14), false, true},
                      RestoreCase{"CompOf2To31", Session(kSaved, -1, int64_t{1} << 31), false, true},
                      RestoreCase{"CompAbove16MiB", Session(kSaved, -1, (16 << 20) + 1), false,
                                  true},
                      RestoreCase{"ProcWithoutComp", ProcWithoutComp(), false, true},
                      RestoreCase{"StateTheComponentRefuses", Session({'N', 'O', 'P', 'E'}), false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionFile, ARefusedFileReplacesAnOlderRejectedOne) {
  write({'o', 'l', 'd'}, path_ + ".rejected");
  write(ProcWithoutComp());
  EXPECT_EQ(restore(), -1);
  // The older rejected file is overwritten, so only the newest refusal is kept.
  EXPECT_EQ(read(path_ + ".rejected"), ProcWithoutComp());
}

TEST_F(SessionFile, WhatCannotBeReadAsAFileIsRefusedWhereItStands) {
  fs::create_directory(path_);
  EXPECT_EQ(restore(), -1);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("folder"), std::string::npos) << warnings_[0];
  // Unlike a damaged file, a folder or a pipe is refused without being moved aside.
  EXPECT_TRUE(fs::is_directory(path_));
  fs::remove(path_);
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  EXPECT_EQ(restore(), -1);  // no writer: opening it would wait for ever
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_NE(warnings_[1].find("not a regular file"), std::string::npos) << warnings_[1];
  EXPECT_TRUE(fs::is_fifo(path_));
  EXPECT_FALSE(fs::exists(path_ + ".rejected"));
}

TEST_F(SessionFile, BlocksAreFoundAtAnyOffsetAndWrittenLittleEndian) {
  auto source = InterfacePtr<MemoryStream>::adopt(new MemoryStream(Bytes{1, 2, 3}));
  auto target = InterfacePtr<MemoryStream>::adopt(new MemoryStream(Bytes{9}));
  // Moves past the 9 already there, so the block is written after it rather than over it.
  target->seek(1, IBStream::kIBSeekSet, nullptr);
  ASSERT_EQ(KtrWriteStateBlock(kKtrTagComp, source.get(), target.get()), 0);
  EXPECT_EQ(target->bytes(), (Bytes{9, 'P', 'M', 'O', 'C', 3, 0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(KtrWriteStateBlock(kKtrTagComp, nullptr, target.get()), -4);
  auto full = InterfacePtr<MemoryStream>::adopt(new MemoryStream);
  // Four bytes leave room for the tag but not for the size, so the write fails partway through the
  // header and answers -1.
  full->failWritesAfter(4);
  EXPECT_EQ(KtrWriteStateBlock(kKtrTagComp, source.get(), full.get()), -1);

  // The search starts from the stream's position, so it is rewound first.
  target->seek(0, IBStream::kIBSeekSet, nullptr);
  uint32_t size = 0;
  ASSERT_EQ(KtrFindStateBlock(kKtrTagComp, target.get(), &size), 0);
  EXPECT_EQ(size, 3u);
  int64 at = 0;
  target->tell(&at);
  // A found block leaves the stream at its first content byte: one leading byte, four of tag and
  // four of size make 9.
  EXPECT_EQ(at, 9);
  EXPECT_EQ(KtrFindStateBlock(kKtrTagProc, target.get(), &size), -1);
  target->tell(&at);
  // A failed search puts the stream back where it was.
  EXPECT_EQ(at, 9);
  EXPECT_EQ(KtrFindStateBlock(kKtrTagProc, nullptr, &size), -4);
}

TEST(SessionPath, LiesInTheUsersApplicationData) {
  const char* old = ::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards old is only
  // compared with null.
  const std::string kept = old != nullptr ? old : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/iw_config_probe", 1);
  QvString path;
  ASSERT_EQ(KtrSessionPath("Vorn", path), kQvFileSuccess);
  // The given name is used twice, for the folder and for the file.
  EXPECT_STREQ(path.CStr(), "/tmp/iw_config_probe/Vantrel/Vorn/Vorn.session");
  if (old != nullptr) {
    ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace Steinberg::Hosting
