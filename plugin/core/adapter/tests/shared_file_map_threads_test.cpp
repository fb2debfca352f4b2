#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/tests/temp_folder.h"
#include "plugin/core/adapter/shared_file_map.h"
#include "plugin/core/testing/bundle_writer.h"

namespace {

// Plug-in instances start and stop on the host's threads at once: every
// holder sees the whole file, and the last one out unmaps it.
TEST(SharedFileMapThreads, HoldersComeAndGoOnManyThreads) {
  TempFolder temp;
  std::vector<uint8_t> bytes(65536);
  for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k * 31);
  ASSERT_TRUE(bundletest::WriteFile(temp.Sub("c.bin"), bytes));
  const QvString path(temp.Sub("c.bin").c_str());
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        QvSharedFileMap map;
        if (map.Acquire(path) != 0 || map.GetSize() != bytes.size() || map.GetData()[777] != bytes[777]) ++wrong;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(QvSharedFileMap::MappedCount(), 0u);
}

}  // namespace
