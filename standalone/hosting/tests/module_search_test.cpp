/*
 * Checks where a plug-in bundle is looked for and which candidate wins. The first test compares
 * the plain list of paths; the second builds two candidates under a temporary home folder and
 * turns one of them into a match step by step.
 */
#include "standalone/hosting/module_search.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/vst3/hosting/loaded_module.h"

namespace {

namespace fs = std::filesystem;

TEST(ModuleSearch, LooksInTheCompanysFolderThenBesideItUnderEachRoot) {
  const std::vector<std::string> expected = {
      "/home/u/.vst3/Vantrel/Vorn.vst3", "/home/u/.vst3/Vorn.vst3",
      "/usr/local/lib/vst3/Vantrel/Vorn.vst3", "/usr/local/lib/vst3/Vorn.vst3",
      "/usr/lib/vst3/Vantrel/Vorn.vst3", "/usr/lib/vst3/Vorn.vst3"};
  EXPECT_EQ(ModuleSearchOrder("Vorn.vst3", "", "/home/u"), expected);
  // Without a home folder its two entries drop out and the other four keep their order.
  EXPECT_EQ(ModuleSearchOrder("Vorn.vst3", "", nullptr),
            std::vector<std::string>(expected.begin() + 2, expected.end()));
  EXPECT_EQ(ModuleSearchOrder("Vorn.vst3", "/x/Other.vst3", "/home/u"), std::vector<std::string>{"/x/Other.vst3"});
}

TEST(ModuleSearch, TakesTheFirstBundleWhoseBinaryIsARegularFile) {
  using Steinberg::Hosting::LoadedModule;
  char pattern[] = "/tmp/iw_module_search_XXXXXX";
  const std::string home = ::mkdtemp(pattern);
  // A name no machine folder holds.
  const std::string name = "IwSearchProbe.vst3";
  const std::string company = home + "/.vst3/Vantrel/" + name;
  const std::string beside = home + "/.vst3/" + name;
  // A folder where the binary should be does not count.
  fs::create_directories(LoadedModule::binaryOf(company));
  // Makes the folders but not the binary itself, so at first neither candidate counts and the
  // search gives -103.
  fs::create_directories(fs::path(LoadedModule::binaryOf(beside)).parent_path());
  std::string found;
  EXPECT_EQ(FindVariantModule(name, "", home.c_str(), found), -103);
  // A single character is enough, since the search looks for a regular file and does not load it.
  std::ofstream(LoadedModule::binaryOf(beside)) << "x";
  ASSERT_EQ(FindVariantModule(name, "", home.c_str(), found), 0);
  EXPECT_EQ(found, beside);
  // Given a bundle, that one alone.
  EXPECT_EQ(FindVariantModule(name, home + "/none.vst3", home.c_str(), found), -103);
  // A bundle given outright needs no home folder.
  EXPECT_EQ(FindVariantModule(name, beside, nullptr, found), 0);
  fs::remove_all(home);
}

}  // namespace
