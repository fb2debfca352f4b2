/*
 * Follows an adapter from start to stop: the order of the engine calls, the resource bundle and
 * cabinet package a start needs, and the callbacks that give the engine its data. HandleYkCreate
 * reports why no instance came about, while Start answers 0 in those cases and leaves the handle
 * at -1, so tests look at the handle or the create state as well. Several tests replace or remove
 * the shared resource files; the fixture's TearDown stops the adapter and puts them back. Engine
 * answers that are hard to provoke are made with the log's knobs or a replaced function table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "plugin/core/testing/bundle_writer.h"

namespace {

using adapterworld::StreamBytes;

TEST_F(AdapterFixture, AStartSetsTheNewInstanceUpInOrder) {
  ASSERT_EQ(adapter->Start(), 0);
  EXPECT_GE(adapter->GetHandle(), 0);
  EXPECT_EQ(adapter->GetCreateState(), 0);
  EXPECT_TRUE(adapter->IsRunning());
  // The whole log is compared, so an added, dropped or reordered call fails the test. All 128
  // slots, 0 to 127, are emptied after create and before the tuner, mute and tempo settings.
  std::vector<std::string> expected = {"getStatus()", "create()", "disableDspLimits(1)"};
  for (int slot = 0; slot < 128; ++slot) expected.push_back("loadIR(" + std::to_string(slot) + ",0,0,null,0)");
  expected.insert(expected.end(), {"setTuner(0,null)", "mute(0)", "setGlobalParameter(14,b1)"});
  EXPECT_EQ(enginelog::Calls(), expected);
  EXPECT_FALSE(adapter->IsTunerOn());
  EXPECT_FALSE(adapter->IsMuteOn());
}

TEST_F(AdapterFixture, HandleYkCreateWithAnInstanceDoesNothing) {
  StartQuietly();
  // 2 tells an instance that was already there from 0, a newly made one.
  EXPECT_EQ(adapter->HandleYkCreate(), 2);
  EXPECT_TRUE(enginelog::Calls().empty());
}

TEST_F(AdapterFixture, StopReleasesTheInstanceAndALaterStartMakesANewOne) {
  StartQuietly();
  EXPECT_EQ(adapter->Stop(), 0);
  EXPECT_EQ(adapter->GetHandle(), -1);
  // The tuner and mute are switched off while the instance still exists; after release there would
  // be no instance to take the calls.
  EXPECT_EQ(enginelog::Calls(), (std::vector<std::string>{"setTuner(0,null)", "mute(0)", "release()"}));
  EXPECT_EQ(adapter->SetMute(true), -1000007);
  ASSERT_EQ(adapter->Start(), 0);
  EXPECT_NE(adapter->GetHandle(), -1);
}

TEST_F(AdapterFixture, DestroyingAStartedAdapterReleasesItsInstance) {
  StartQuietly();
  adapter.reset();
  EXPECT_EQ(enginelog::Calls(), (std::vector<std::string>{"setTuner(0,null)", "mute(0)", "release()"}));
  // TearDown calls Stop through this pointer, so an adapter must be in place again.
  adapter = std::make_unique<K47CoreAdapter>(adapterworld::kProduct, &mapping);
}

TEST_F(AdapterFixture, ASecondStartReleasesTheFirstInstance) {
  StartQuietly();
  ASSERT_EQ(adapter->Start(), 0);
  EXPECT_NE(adapter->GetHandle(), -1);
  // StartQuietly cleared the log, so these counts cover the second start only: one release of the
  // old instance, one create of the new.
  EXPECT_EQ(enginelog::CallsOf("release").size(), 1u);
  EXPECT_EQ(enginelog::CallsOf("create").size(), 1u);
}

struct Bundle {
  const char* name;
  // A function and not the bytes themselves: the bundle is built when its test runs, not when the
  // tests are registered.
  std::function<std::vector<uint8_t>()> bytes;
  int32_t expected;
};

class AdapterBundles : public AdapterFixture, public ::testing::WithParamInterface<Bundle> {};

// Each bundle is tried through HandleYkCreate for its exact code and then through Start, which
// hides the code. In both cases the handle stays at -1.
TEST_P(AdapterBundles, AreRefusedWithoutAnInstance) {
  adapterworld::WriteResources(GetParam().bytes());
  EXPECT_EQ(adapter->HandleYkCreate(), GetParam().expected);
  EXPECT_EQ(adapter->GetHandle(), -1);
  EXPECT_TRUE(enginelog::CallsOf("create").empty());
  // Start gives no code of its own: the processor renders dry.
  EXPECT_EQ(adapter->Start(), 0);
  EXPECT_FALSE(adapter->IsRunning());
  EXPECT_EQ(adapter->GetHandle(), -1);
}

std::vector<uint8_t> Damaged(size_t at) {
  std::vector<uint8_t> b = adapterworld::GoodResources();
  // Flipping one bit is certain to change the byte, whatever it held.
  b[at] ^= 0x01;
  return b;
}

// A wrong number of entries gives -1402 and a kind beyond 2 gives -1400. A repeated kind or
// damaged bytes, including a changed version or length, give -1401.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdapterBundles,
    ::testing::Values(
        Bundle{"TwoEntries", [] { return bundletest::Bundle({{0, StreamBytes(0)}, {1, StreamBytes(1)}}); }, -1402},
        Bundle{"FourEntries",
               [] {
                 // Kind 2 is also here twice, yet the expected code is that of the count, -1402,
                 // and not the -1401 of a repeated kind: the count takes precedence.
                 return bundletest::Bundle(
                     {{0, StreamBytes(0)}, {1, StreamBytes(1)}, {2, StreamBytes(2)}, {2, StreamBytes(2)}});
               },
               -1402},
        Bundle{"AnEntryOfKind3",
               [] { return bundletest::Bundle({{0, StreamBytes(0)}, {1, StreamBytes(1)}, {3, StreamBytes(2)}}); },
               -1400},
        Bundle{"AKindTwice",
               [] { return bundletest::Bundle({{0, StreamBytes(0)}, {1, StreamBytes(1)}, {1, StreamBytes(1)}}); },
               -1401},
        Bundle{"OneCrcByteChanged", [] { return Damaged(16 + 16 + 12); }, -1401},
        Bundle{"WrongMagic", [] { return Damaged(0); }, -1401},
        Bundle{"Version2",
               [] {
                 std::vector<uint8_t> b = adapterworld::GoodResources();
                 // Byte 8 belongs to the version; the rest of the bundle stays as it was.
                 b[8] = 2;
                 return b;
               },
               -1401},
        Bundle{"CutShort",
               [] {
                 std::vector<uint8_t> b = adapterworld::GoodResources();
                 b.resize(b.size() - 1);
                 return b;
               },
               -1401}),
    [](const ::testing::TestParamInfo<Bundle>& info) { return std::string(info.param.name); });

// Missing, as the package is: no folder searched holds it.
TEST_F(AdapterFixture, AMissingBundleGives103) {
  // The file is written and then unlinked, so the test meets an absent file and not an empty one.
  adapterworld::WriteResources({});
  ::unlink(adapterworld::ResourcesPath().c_str());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(adapter->HandleYkCreate(), -103);
  // One line names the file and the folders searched (a test program has
  // no bundle, so only the machine's).
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Ironwake: Vorn: \"Resources.bin\" not found in " + adapterworld::DataFolder() + "\n");
  EXPECT_EQ(adapter->GetHandle(), -1);
}

TEST_F(AdapterFixture, AMissingCabinetPackageGives103) {
  // The resource bundle stays in place, so the -103 can only come from the package.
  adapterworld::RemoveCupboard();
  EXPECT_EQ(adapter->HandleYkCreate(), -103);
  EXPECT_EQ(adapter->GetHandle(), -1);
  EXPECT_TRUE(enginelog::CallsOf("create").empty());
}

TEST_F(AdapterFixture, AnEngineThatIsNotReadyGives1403) {
  // The status is asked before create, so a stopped engine ends the attempt before any instance is
  // requested.
  enginelog::TheKnobs().status = TORSACORE_STATUS_STOPPED;
  EXPECT_EQ(adapter->HandleYkCreate(), -1403);
  EXPECT_TRUE(enginelog::CallsOf("create").empty());
}

TEST_F(AdapterFixture, AllInstancesTakenLeavesNoHandle) {
  // Each source is held by pointer so that its address stays the same while the vector grows. The
  // sources also outlive their instances, which are released at the end of the test.
  std::vector<std::unique_ptr<adapterworld::MemorySource>> sources;
  std::vector<int32_t> taken;
  for (;;) {
    sources.push_back(std::make_unique<adapterworld::MemorySource>());
    int32_t index = -1;
    // The loop ends at the first refusal; the source made for that attempt stays unused in the
    // vector.
    if (yq_create(sources.back()->Get(), &index) != 0) break;
    taken.push_back(index);
  }
  ASSERT_EQ(taken.size(), 128u);
  ASSERT_EQ(adapter->Start(), 0);
  EXPECT_EQ(adapter->GetHandle(), -1);
  // Start itself returned 0, so the create state is where the engine's refusal can be read.
  EXPECT_EQ(adapter->GetCreateState(), -3);
  EXPECT_FALSE(adapter->IsRunning());
  // Gives the instances back, since later tests in this process need free ones.
  for (int32_t index : taken) EXPECT_EQ(yq_release(index), 0);
}

TEST_F(AdapterFixture, CreatedWithoutAHandleIsAnEngineFault) {
  // What an engine that answers success without an index would leave.
  struct Restore {
    // Runs however the test body ends, and before TearDown, so the Stop there goes through the
    // usual table again.
    ~Restore() { QvInstallEngineTable(&enginelog::LoggingTable()); }
  } restore;
  // Static because the table is installed by address. It is a copy of the logging table in which
  // only create is replaced.
  static QvEngineTable noIndex = enginelog::LoggingTable();
  noIndex.create = [](const TorsaCore_Resource_Source*, int32_t* out) -> TorsaCore_Result {
    *out = -1;
    return 0;
  };
  QvInstallEngineTable(&noIndex);
  // The engine's success is not taken at its word: an index of -1 turns into -5, and the create
  // state is -1.
  EXPECT_EQ(adapter->HandleYkCreate(), -5);
  EXPECT_EQ(adapter->GetCreateState(), -1);
  EXPECT_EQ(adapter->GetHandle(), -1);
}

TEST_F(AdapterFixture, TheCabinetPackageIsMappedOnceAndHandedOutByEveryAdapter) {
  K47CoreAdapter other(adapterworld::kProduct, &mapping);
  StartQuietly();
  ASSERT_EQ(other.Start(), 0);
  // Two running adapters, one mapping: the second joined the record of the first because both ask
  // for the same path.
  EXPECT_EQ(QvSharedFileMap::MappedCount(), 1u);
  void* first = nullptr;
  void* second = nullptr;
  int32_t firstSize = 0;
  int32_t secondSize = 0;
  K47CoreAdapter::OnGetDataBlob(adapter.get(), &first, &firstSize);
  K47CoreAdapter::OnGetDataBlob(&other, &second, &secondSize);
  EXPECT_EQ(first, second);
  EXPECT_EQ(firstSize, static_cast<int32_t>(adapterworld::Cupboard().size()));
  EXPECT_EQ(std::memcmp(first, adapterworld::Cupboard().data(), adapterworld::Cupboard().size()), 0);
  other.Stop();
  // The first adapter still holds its reference, so the mapping must survive the other's Stop;
  // only the last Stop brings the count to 0.
  EXPECT_EQ(QvSharedFileMap::MappedCount(), 1u);
  adapter->Stop();
  EXPECT_EQ(QvSharedFileMap::MappedCount(), 0u);
}

TEST(AdapterCallbacks, AnswerNothingWithoutAContext) {
  // A non-null pointer and a size of 7 show that the callback overwrites both. The pointer is
  // never dereferenced.
  void* data = reinterpret_cast<void*>(1);
  int32_t size = 7;
  K47CoreAdapter::OnGetDataBlob(nullptr, &data, &size);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(K47CoreAdapter::OnGetResourceStream(nullptr, 0), nullptr);
  testmapping::TestMapping mapping;
  K47CoreAdapter adapter(adapterworld::kProduct, &mapping);
  // Before a start no stream is bound, and no kind beyond 2 ever is.
  EXPECT_EQ(K47CoreAdapter::OnGetResourceStream(&adapter, 0), nullptr);
  EXPECT_EQ(K47CoreAdapter::OnGetResourceStream(&adapter, 3), nullptr);
  // Set again, because the first call already made it null and would hide a callback that writes
  // nothing.
  data = reinterpret_cast<void*>(1);
  K47CoreAdapter::OnGetDataBlob(&adapter, &data, &size);
  EXPECT_EQ(data, nullptr);
}

TEST_F(AdapterFixture, StreamsOfEachKindAreHandedToTheEngine) {
  StartQuietly();
  for (int32_t kind = 0; kind < 3; ++kind) {
    TorsaCore_Stream* s = K47CoreAdapter::OnGetResourceStream(adapter.get(), kind);
    ASSERT_NE(s, nullptr);
    std::vector<uint8_t> head(16);
    // The engine has had these streams since the start and may have moved them, so the position is
    // set before reading.
    ASSERT_EQ(s->ops->seek(s, 0, TORSACORE_SEEK_SET), 0);
    const int64_t n = s->ops->read(s, head.data(), head.size());
    ASSERT_GT(n, 0);
    // Compares only the n bytes read, since an entry shorter than 16 bytes gives fewer.
    EXPECT_EQ(std::memcmp(head.data(), StreamBytes(kind).data(), static_cast<size_t>(n)), 0) << kind;
  }
}

TEST(AdapterDataFolder, LiesUnderTheMachineApplicationData) {
  QvString folder;
  ASSERT_EQ(K47CoreAdapter::GetDataFolder("Vorn", folder, false), 0);
  EXPECT_STREQ(folder.CStr(), adapterworld::DataFolder().c_str());
  // With the flag set, the part added to the root no longer depends on the name passed in.
  ASSERT_EQ(K47CoreAdapter::GetDataFolder("Vorn", folder, true), 0);
  EXPECT_EQ(std::string(folder.CStr()), adapterworld::Root() + "/share/Vantrel/Ironwake/data/");
}

// Init is called although the library is already up, with the bundle path given twice. When the
// path is too long, both arguments are empty strings and init is still called.
TEST(AdapterLibrary, StartsTheEngineOnTheBundlePathOrEmptyPaths) {
  enginelog::Logged logged;
  enginelog::TheKnobs().forwardInit = false;
  ASSERT_TRUE(K47CoreAdapter::IsEngineLibraryUp());
  K47CoreAdapter::InitEngineLibrary("Vorn");
  const std::string path = adapterworld::ResourcesPath();
  EXPECT_EQ(enginelog::Calls(), (std::vector<std::string>{"init(" + path + "," + path + ")"}));
  // A data folder too long for the engine's paths: the streams still serve.
  const std::string root = adapterworld::Root();
  // Adds 1 + 120 + 1 + 120 = 242 characters to the root. The folders are never created; only the
  // length matters. The old root is kept in a copy so that the variable can be set back.
  const std::string longRoot = root + "/" + std::string(120, 'a') + "/" + std::string(120, 'b');
  ASSERT_EQ(::setenv("IRONWAKE_INSTALL_ROOT", longRoot.c_str(), 1), 0);
  // Drops the first init, so the last check sees only the one made with the long root.
  enginelog::Calls().clear();
  K47CoreAdapter::InitEngineLibrary("Vorn");
  ::setenv("IRONWAKE_INSTALL_ROOT", root.c_str(), 1);
  EXPECT_EQ(enginelog::Calls(), (std::vector<std::string>{"init(,)"}));
}

}  // namespace
