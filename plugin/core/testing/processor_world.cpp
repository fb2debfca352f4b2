/*
 * Points the user's configuration, documents and home variables at a temporary folder before any
 * test runs, and lets tests replace the preferences file there. The paths are derived from one
 * shared folder object that lives from the environment's SetUp to its TearDown.
 */
#include "processor_world.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "foundation/tests/temp_folder.h"

namespace processorworld {

namespace {

TempFolder* g_user = nullptr;

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_user = new TempFolder;
    ASSERT_FALSE(g_user->Path().empty());
    for (const char* folder : {"config", "documents", "home"}) ASSERT_TRUE(g_user->MakeFolder(folder));
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", ConfigFolder().c_str(), 1), 0);
    ASSERT_EQ(::setenv("XDG_DOCUMENTS_DIR", DocumentsFolder().c_str(), 1), 0);
    ASSERT_EQ(::setenv("HOME", g_user->Sub("home").c_str(), 1), 0);
  }
  void TearDown() override {
    delete g_user;
    g_user = nullptr;
  }
};

const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

// Needs the folder object, so this and the paths built on it work only while the environment is
// up.
std::string ConfigFolder() {
  return g_user->Sub("config");
}
std::string DocumentsFolder() {
  return g_user->Sub("documents");
}
std::string PreferencesPath() {
  return ConfigFolder() + "/Vantrel/Ironwake/Ironwake.prefs";
}

void WritePreferences(const std::string& json) {
  if (json.empty()) {
    ::unlink(PreferencesPath().c_str());
    return;
  }
  // The folders may stand already (a processor makes them when it reads).
  g_user->MakeFolder("config/Vantrel");
  // Made after its parent, one level per call; the results are ignored, and the write below shows
  // whether the folders stand.
  g_user->MakeFolder("config/Vantrel/Ironwake");
  ASSERT_TRUE(g_user->WriteText("config/Vantrel/Ironwake/Ironwake.prefs", json));
}

}  // namespace processorworld
