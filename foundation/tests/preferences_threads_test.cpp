/*
 * Has two threads save to one file after each key they set, so that the merging done by one object
 * runs into that of the other inside a single process. The environment is set before the threads
 * start and restored after they are joined, because changing it while another thread reads it is a
 * data race. A third object then loads the file and looks for all 50 keys.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "foundation/qv_preferences.h"

namespace {

// Two objects of one process saving from two threads at once: every key
// either one set ends up in the file.
TEST(QvPreferencesThreads, ConcurrentSavesOfOneFileLoseNothing) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv_prefs_threads_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old != nullptr ? old : "";
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

  constexpr int kRounds = 25;
  // Each thread writes only its own element, so no lock is needed.
  bool ok[2] = {true, true};
  std::thread threads[2];
  for (int t = 0; t < 2; ++t) {
    threads[t] = std::thread([t, &ok] {
      QvPreferences prefs("Acme", "Amp", "", 0);
      for (int i = 0; i < kRounds; ++i) {
        prefs.SetValue(QvString(("t" + std::to_string(t) + "_" + std::to_string(i)).c_str()), QvVariant(i));
        if (!prefs.Save()) ok[t] = false;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(ok[0]);
  EXPECT_TRUE(ok[1]);
  QvPreferences prefs("Acme", "Amp", "", 0);
  EXPECT_TRUE(prefs.Load());
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i < kRounds; ++i) {
      const std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
      EXPECT_EQ(prefs.GetValue(QvString(key.c_str()), QvVariant(int32_t{-1})).ToInt32(), i) << key;
    }
  }
  if (old != nullptr) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
