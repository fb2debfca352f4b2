/*
 * Drives the plug-in host against real bundles named by build macros, mostly Relay, and checks
 * loading, naming, interface queries, MIDI assignments and the two routes an edit can take. Most
 * tests build a fresh host, load a descriptor, and compare the numeric answer and the objects the
 * host then exposes. The module center and the MIDI table are shared by the whole program, so a
 * test that depends on their contents sets them up or compares them itself. The last test works in
 * a forked child, because it has to watch a program end.
 */
#include "standalone/hosting/ktr_vst_host.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/vst3/hosting/loaded_module.h"
#include "plugin/vst3/host_identification.h"
#include "standalone/hosting/midi_mapping_table.h"
#include "standalone/hosting/module_center.h"

namespace Steinberg::Hosting {
namespace {

namespace fs = std::filesystem;

constexpr Vst::ParamID kGain = 100;

// The descriptor that loads; tests that want a failure change one part of it, so the answer can be
// put down to that part.
HostPluginDescriptor Relay(const std::string& bundle = RELAY_BUNDLE) {
  return {48000.0, "Ironwake: Vorn/1.00", bundle, "Relay", "Vantrel"};
}

// A folder of its own under the system's temporary folder.
class Scratch {
 public:
  Scratch() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/iw_standalone_XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~Scratch() { fs::remove_all(path_); }
  std::string sub(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A bundle folder laid out as a module's, holding `binary` as its .so.
std::string MakeBundle(const Scratch& at, const std::string& name, const std::string& binary) {
  const std::string bundle = at.sub(name + ".vst3");
  fs::create_directories(fs::path(LoadedModule::binaryOf(bundle)).parent_path());
  // An empty binary name leaves the folders in place with no .so in them, which lets a test supply
  // its own file or none.
  if (!binary.empty()) fs::copy_file(binary, LoadedModule::binaryOf(bundle));
  return bundle;
}

struct ClassCase {
  const char* name;
  const char* className;
  const char* vendor;
};

class KtrVSTHostClass : public ::testing::TestWithParam<ClassCase> {};

// Every case differs from the loading descriptor in its class name or its vendor, by letter case,
// a shortened name or another class's name. Each must give -103, as a missing module does, and
// leave no component behind.
TEST_P(KtrVSTHostClass, TakesOnlyTheExactNameAndVendor) {
  KtrVSTHost host;
  HostPluginDescriptor d = Relay();
  d.className = GetParam().className;
  d.vendor = GetParam().vendor;
  EXPECT_EQ(host.LoadPlugin(d), -103);
  EXPECT_EQ(host.Component(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Mismatches, KtrVSTHostClass,
                         ::testing::Values(ClassCase{"VendorInLowerCase", "Relay", "vantrel"},
                                           ClassCase{"ClassInLowerCase", "relay", "Vantrel"},
                                           ClassCase{"ClassPrefix", "Rel", "Vantrel"},
                                           ClassCase{"ControllerClass", "Relay Controller", "Vantrel"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The module lists two classes and Relay Twin comes last, so a search that ran on past its match
// and kept the final entry would load the wrong one.
TEST(KtrVSTHost, LoadsTheClassThatMatchedNotTheLastOne) {
  KtrVSTHost host;
  ASSERT_EQ(host.LoadPlugin(Relay()), 0) << host.LoadError();
  ASSERT_EQ(host.Classes().size(), 2u);
  EXPECT_EQ(host.Classes()[1].name, "Relay Twin");
  EXPECT_EQ(host.Processor().LatencySamples(), 0u);
  ASSERT_NE(host.Controller(), nullptr);
  EXPECT_EQ(host.Controller()->getParameterCount(), 1);
}

TEST(KtrVSTHost, ReportsItsNameAsThePlugInReadsIt) {
  KtrVSTHost host;
  ASSERT_EQ(host.LoadPlugin(Relay()), 0) << host.LoadError();
  Vst::String128 name;
  ASSERT_EQ(host.getName(name), kResultOk);
  EXPECT_EQ(std::u16string(name), u"Ironwake: Vorn/1.00");
  // The same buffer goes through the plug-in's own parser, so the host's name format and the
  // plug-in's reading of it are held together: a change to either one alone fails here.
  EXPECT_EQ(QvIdentifyHost(name), QvHostId::kStandaloneVorn);
  EXPECT_STREQ(QvParseStandaloneHostVersion(name).CStr(), "1.00");
}

TEST(KtrVSTHost, CutsALongNameAt127UnitsNeverInsideAPair) {
  KtrVSTHost host;
  HostPluginDescriptor d = Relay();
  // The four UTF-8 bytes are one character that needs two UTF-16 units. 126 + 2 is 128, one more
  // than the 127 that fit before the terminator, so the whole character goes, and "tail" must not
  // move up into the free unit.
  d.hostName = std::string(126, 'x') + "\xF0\x9D\x84\x9E" + "tail";  // a pair would take units 127 and 128
  ASSERT_EQ(host.LoadPlugin(d), 0);
  Vst::String128 name;
  // Filled with a visible character, so a missing terminator shows up as extra text in the
  // comparison.
  std::fill(std::begin(name), std::end(name), u'#');
  ASSERT_EQ(host.getName(name), kResultOk);
  EXPECT_EQ(std::u16string(name), std::u16string(126, u'x'));
  d.hostName = std::string(200, 'y');
  // Loads again without an unload in between; the name must follow the newer descriptor.
  ASSERT_EQ(host.LoadPlugin(d), 0);
  ASSERT_EQ(host.getName(name), kResultOk);
  EXPECT_EQ(std::u16string(name), std::u16string(127, u'y'));
}

TEST(KtrVSTHost, AnswersForItsHandlerAndItself) {
  KtrVSTHost host;
  void* obj = nullptr;
  ASSERT_EQ(host.queryInterface(Vst::IComponentHandler::iid.data(), &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<Vst::IComponentHandler*>(&host.ComponentHandler()));
  // Gives back the reference that the successful query added.
  static_cast<FUnknown*>(obj)->release();
  ASSERT_EQ(host.queryInterface(Vst::IHostApplication::iid.data(), &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<Vst::IHostApplication*>(&host));
  // obj still holds the pointer from the query before, so finding null afterwards proves that a
  // failed query clears it.
  EXPECT_EQ(host.queryInterface(Vst::IEditController::iid.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

TEST(KtrVSTHost, OpensAModuleOnceForEveryLoad) {
  std::string error;
  const std::string binary = LoadedModule::binaryOf(RELAY_BUNDLE);
  auto first = ModuleCenter::Instance().GetModule(binary, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(ModuleCenter::Instance().GetModule(binary, error), first);
  KtrVSTHost host;
  ASSERT_EQ(host.LoadPlugin(Relay()), 0);
  host.UnloadPlugin();
  ASSERT_EQ(host.LoadPlugin(Relay()), 0);
  // The handle is the same after a load, an unload and another load, so the host's unload did not
  // make the center open the file anew.
  EXPECT_EQ(ModuleCenter::Instance().GetModule(binary, error), first);
}

// No bundle, or a bundle without its binary, counts as missing and gives -103. A binary that is
// there but cannot be opened, or whose entry function refuses, gives -4 with a text in LoadError.
TEST(KtrVSTHost, TellsAMissingModuleFromOneThatDoesNotLoad) {
  Scratch scratch;
  KtrVSTHost host;
  EXPECT_EQ(host.LoadPlugin(Relay(scratch.sub("Nowhere.vst3"))), -103);
  EXPECT_EQ(host.LoadPlugin(Relay(MakeBundle(scratch, "Empty", ""))), -103);

  const std::string text = MakeBundle(scratch, "Text", "");
  std::ofstream(LoadedModule::binaryOf(text)) << "not a shared object\n";
  EXPECT_EQ(host.LoadPlugin(Relay(text)), -4);
  EXPECT_NE(host.LoadError().find("Text.so"), std::string::npos) << host.LoadError();

  EXPECT_EQ(host.LoadPlugin(Relay(REFUSER_BUNDLE)), -4);
  EXPECT_EQ(host.LoadError(), "ModuleEntry refused");

  // Failures are not kept: the same path loads once it holds a module.
  fs::remove(LoadedModule::binaryOf(text));
  // copy_file fails by default when its target exists, which is why the text file is removed
  // first.
  fs::copy_file(LoadedModule::binaryOf(RELAY_BUNDLE), LoadedModule::binaryOf(text));
  EXPECT_EQ(host.LoadPlugin(Relay(text)), 0) << host.LoadError();
}

// NullFx's component is its own edit controller, as single-object effects
// are: the host takes the controller from the component itself.
TEST(KtrVSTHost, AComponentThatIsItsOwnControllerLoads) {
  KtrVSTHost host;
  HostPluginDescriptor d{48000.0, "Ironwake: Vorn/1.00", NULLFX_BUNDLE, "NullFx", "Vantrel"};
  EXPECT_EQ(host.LoadPlugin(d), 0);
  EXPECT_NE(host.Component(), nullptr);
}

TEST(KtrVSTHost, FillsTheMidiAssignmentsFromTheController) {
  // Every entry starts out mapped, so the unmapped ones at the end show that loading rewrites the
  // whole table and does not just add entry 7.
  ProgramMidiMapping().entries.fill({true, 1, 1});
  KtrVSTHost host;
  ASSERT_EQ(host.LoadPlugin(Relay()), 0);
  const MidiMappingTable& table = ProgramMidiMapping();
  EXPECT_TRUE(table.entries[7].mapped);
  EXPECT_EQ(table.entries[7].controller, 7);
  EXPECT_EQ(table.entries[7].parameterId, kGain);
  for (int n = 0; n < MidiMappingTable::kEntries; ++n) {
    if (n != 7) {
      EXPECT_FALSE(table.entries[n].mapped) << n;
    }
  }
}

TEST(KtrVSTHost, ControllerEditsReachTheProcessor) {
  KtrVSTHost host;
  ASSERT_EQ(host.LoadPlugin(Relay()), 0);
  ASSERT_EQ(host.Processor().Start(), 0);
  // The controller reports an editor edit to the handler the host gave it.
  auto handler = InterfacePtr<Vst::IComponentHandler>::share(&host.Processor());
  ASSERT_EQ(handler->performEdit(kGain, 0.5), kResultOk);
  const ChannelLayout layout{1, 0, 2, 0};
  std::vector<float> in(64, 0.5f), out(128);
  host.Processor().Process(in.data(), out.data(), 64, 0, &layout);
  // Input 0.5 times gain 0.5 is 0.25, which a float holds exactly, so equality is a fair test. The
  // first and last samples together show that the edit covers the whole block.
  EXPECT_EQ(out[0], 0.25f);
  EXPECT_EQ(out[127], 0.25f);
}

TEST(KtrVSTHost, ProcessorSideEditsReachTheControllerAndAFullQueueDropsTheNewest) {
  KtrVSTHost host;
  Vst::IComponentHandler& handler = host.ComponentHandler();
  EXPECT_EQ(handler.performEdit(kGain, 0.1), kResultOk);  // no plug-in yet: not posted
  ASSERT_EQ(host.LoadPlugin(Relay()), 0);
  host.DrainUIEvents();
  // The edit made before loading would have set 0.1 if it had been kept; 1.0 shows that it was
  // dropped and not held back for the plug-in.
  EXPECT_EQ(host.Controller()->getParamNormalized(kGain), 1.0);

  handler.beginEdit(kGain);
  handler.performEdit(kGain, 0.25);
  handler.endEdit(kGain);
  // The handler just posts, so the controller's value does not change until the queue is drained.
  host.DrainUIEvents();
  EXPECT_EQ(host.Controller()->getParamNormalized(kGain), 0.25);

  // The queue holds 4095: the 4096th edit waiting is dropped.
  for (int i = 1; i <= 4095; ++i) handler.performEdit(kGain, i == 4095 ? 0.5 : 0.75);
  // The loop has queued 0.75 4094 times and then 0.5, which fills the queue. Were the oldest edit
  // dropped instead, this 0.125 would be the final value, not 0.5.
  handler.performEdit(kGain, 0.125);
  host.DrainUIEvents();
  EXPECT_EQ(host.Controller()->getParamNormalized(kGain), 0.5);
}

// With no controller the fill writes nothing: a new table stays unmapped, and an entry that was
// set beforehand survives.
TEST(KtrVSTHost, AControllerWithoutMidiMappingLeavesTheTable) {
  MidiMappingTable fresh;
  FillMidiMappingTable(nullptr, nullptr, fresh);
  for (const MidiMappingEntry& e : fresh.entries) EXPECT_FALSE(e.mapped);
  MidiMappingTable kept;
  kept.entries[3] = {true, 3, 42};
  FillMidiMappingTable(nullptr, nullptr, kept);
  EXPECT_TRUE(kept.entries[3].mapped);
}

// In a child process: a kept-open module is not closed with its object and
// its exit runs once, at program end.
TEST(LoadedModule, AModuleKeptOpenExitsOnceAtProgramEnd) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    static int (*exits)() = nullptr;
    // Exit handlers run in reverse order of registration. This one is registered before the module
    // is opened, so it runs after those registered later and can expect a count of 1. The pointer
    // is static because a lambda without captures can still reach it.
    std::atexit([] { std::_Exit(exits != nullptr && exits() == 1 ? 0 : 3); });
    const std::string binary = LoadedModule::binaryOf(RELAY_BUNDLE);
    {
      LoadedModule module(binary, LoadedModule::Lifetime::kKeptOpen);
      if (!module.loaded()) std::_Exit(4);
    }
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so this checks
    // that it outlived its object without loading it again.
    void* still = ::dlopen(binary.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (still == nullptr) std::_Exit(5);
    exits = reinterpret_cast<int (*)()>(::dlsym(still, "RelayExitCount"));
    if (exits == nullptr || exits() != 0) std::_Exit(6);
    // std::exit runs the exit handlers, which _Exit would skip, and keeps the child from returning
    // into the test runner.
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The code names the step that failed: 3 the final count, 4 the load, 5 the library gone too
  // early, 6 a missing symbol or an exit that had already run.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace Steinberg::Hosting
