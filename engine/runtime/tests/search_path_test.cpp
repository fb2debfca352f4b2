/*
 * Checks how a file name is resolved against an ordered list of directories, using real files in a
 * temporary directory. The fixture makes two directories that share one name and differ in
 * another, and the tests then rewrite the list to change its order, count or contents. Opening,
 * finding and sizing are held to the same order, and failures are checked for both the result code
 * and what happens to the output arguments.
 */
#include "engine/runtime/os/search_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "engine/runtime/tests/temp_dir.h"

namespace {

class EngineSearchPath : public ::testing::Test {
 protected:
  void SetUp() override {
    first_ = tmp_.file("first");
    second_ = tmp_.file("second");
    ASSERT_EQ(mkdir(first_.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(second_.c_str(), 0755), 0);
    // Each file has its own length and pattern, so the bytes read back tell which directory
    // supplied them.
    writeFile(first_ + "/both.bin", patternBytes(11, 1));
    writeFile(second_ + "/both.bin", patternBytes(22, 2));
    writeFile(second_ + "/only2.bin", patternBytes(33, 3));
    setDirs(first_, second_, 2);
  }
  // Clears the whole structure first, so nothing from an earlier list survives. The count is
  // stored as given, which lets a test pass one that doesn't match the two filled entries.
  void setDirs(const std::string& a, const std::string& b, uint32_t count) {
    memset(&sp_, 0, sizeof sp_);
    snprintf(sp_.dirs[0], sizeof sp_.dirs[0], "%s", a.c_str());
    snprintf(sp_.dirs[1], sizeof sp_.dirs[1], "%s", b.c_str());
    sp_.count = count;
  }
  // Opens name and reads it whole through the stream.
  std::vector<uint8_t> openAndRead(const char* name) {
    TorsaCore_File_Stream* s = nullptr;
    EXPECT_EQ(fio_searchOpen(&sp_, name, &s), 0) << name;
    if (s == nullptr) return {};
    std::vector<uint8_t> got(4096);
    int64_t n = s->stream.ops->read(&s->stream, got.data(), got.size());
    // A failed read becomes an empty vector, which then differs from the expected pattern.
    got.resize(n < 0 ? 0 : static_cast<size_t>(n));
    EXPECT_EQ(fio_closeFree(s), 0);
    return got;
  }

  TempDir tmp_;
  std::string first_, second_;
  TorsaCore_Search_Path sp_{};
};

TEST_F(EngineSearchPath, DirectoriesAreTriedInOrder) {
  EXPECT_EQ(openAndRead("both.bin"), patternBytes(11, 1));
  // A leading slash in the name is accepted and still resolves inside the listed directories.
  EXPECT_EQ(openAndRead("/only2.bin"), patternBytes(33, 3));

  char path[FIO_PATH_CAP];
  ASSERT_TRUE(fio_searchFind(&sp_, "both.bin", path));
  EXPECT_EQ(std::string(path), first_ + "/both.bin");
  ASSERT_TRUE(fio_searchFind(&sp_, "only2.bin", path));
  EXPECT_EQ(std::string(path), second_ + "/only2.bin");

  uint64_t size = 0;
  ASSERT_EQ(fio_searchSize(&sp_, "both.bin", &size), 0);
  EXPECT_EQ(size, 11u);
  ASSERT_EQ(fio_searchSize(&sp_, "only2.bin", &size), 0);
  EXPECT_EQ(size, 33u);

  setDirs(second_, first_, 2);
  EXPECT_EQ(openAndRead("both.bin"), patternBytes(22, 2));
}

// Something that exists but cannot be opened as a file ends the search, even
// though a later directory holds a proper file.
TEST_F(EngineSearchPath, TheFirstExistingPathIsTheOnlyOneOpened) {
  ASSERT_EQ(mkdir((first_ + "/only2.bin").c_str(), 0755), 0);
  // Starts as a non-null pointer that is never dereferenced, so the null check below proves that a
  // failed open clears it.
  TorsaCore_File_Stream* s = reinterpret_cast<TorsaCore_File_Stream*>(&sp_);
  EXPECT_EQ(fio_searchOpen(&sp_, "only2.bin", &s), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(s, nullptr);
}

TEST_F(EngineSearchPath, MissingNamesAndBadArguments) {
  TorsaCore_File_Stream* s = nullptr;
  // The value 5 must survive each failing size call, while the "stale" path must be emptied by a
  // failed find.
  uint64_t size = 5;
  char path[FIO_PATH_CAP] = "stale";

  EXPECT_EQ(fio_searchOpen(&sp_, "nowhere.bin", &s), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(fio_searchSize(&sp_, "nowhere.bin", &size), TORSACORE_E_NOT_FOUND);
  EXPECT_FALSE(fio_searchFind(&sp_, "nowhere.bin", path));
  EXPECT_STREQ(path, "");

  EXPECT_EQ(fio_searchOpen(&sp_, "", &s), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(fio_searchOpen(&sp_, nullptr, &s), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(fio_searchSize(&sp_, "", &size), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(fio_searchSize(&sp_, nullptr, &size), TORSACORE_E_BAD_ARG);
  EXPECT_FALSE(fio_searchFind(&sp_, "", path));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(s, nullptr);
}

TEST_F(EngineSearchPath, OnlyCountedAndTerminatedDirectoriesAreUsed) {
  TorsaCore_File_Stream* s = nullptr;
  setDirs(first_, second_, 1);
  EXPECT_EQ(fio_searchOpen(&sp_, "only2.bin", &s), TORSACORE_E_NOT_FOUND);
  setDirs(first_, second_, 0);
  EXPECT_EQ(fio_searchOpen(&sp_, "both.bin", &s), TORSACORE_E_NOT_FOUND);

  // A count far above the two filled entries still finds the file in the second one.
  setDirs(first_, second_, 99);
  EXPECT_EQ(openAndRead("only2.bin"), patternBytes(33, 3));

  setDirs(first_, second_, 2);
  // Filling the entry completely leaves no terminating zero, so it is passed over and the 22-byte
  // file from the second directory is read.
  memset(sp_.dirs[0], 'q', sizeof sp_.dirs[0]);
  EXPECT_EQ(openAndRead("both.bin"), patternBytes(22, 2));
}

TEST_F(EngineSearchPath, AJoinedPathThatIsTooLongIsNotFound) {
  uint64_t size = 0;
  EXPECT_EQ(fio_searchSize(&sp_, std::string(250, 'x').c_str(), &size), TORSACORE_E_NOT_FOUND);
}

}  // namespace
