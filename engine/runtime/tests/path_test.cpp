/*
 * Checks the path helpers against tables: each row gives an input, the expected result code and,
 * where the call succeeds, the expected text. The helpers turn backslashes into slashes, merge
 * runs of separators and drop a trailing one, and they report trouble through result codes or a
 * false return. The last test uses real files in a temporary directory instead of a table.
 */
#include "engine/runtime/os/path.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/tests/temp_dir.h"

namespace {

struct NormaliseCase {
  std::string in;
  TorsaCore_Result result;
  std::string out;
};

TEST(EnginePath, NormaliseTable) {
  const std::string longest(255, 'x');
  // The length limit applies to the raw input, not to the cleaned result: 255 characters pass, 256
  // are refused, and 300 slashes are refused even though they would shrink to nothing. A lone
  // separator counts as a trailing one and becomes empty.
  const NormaliseCase cases[] = {
      {"a\\b", 0, "a/b"},
      {"//a//b/", 0, "/a/b"},
      {"/", 0, ""},
      {"\\", 0, ""},
      {"", 0, ""},
      {"\\\\server\\share\\", 0, "/server/share"},
      {"a/\\/b\\\\c", 0, "a/b/c"},
      {"dir/file.bin", 0, "dir/file.bin"},
      {"rel\\", 0, "rel"},
      {longest, 0, longest},
      {"/" + std::string(254, 'y'), 0, "/" + std::string(254, 'y')},
      {std::string(256, 'x'), TORSACORE_E_TOO_LONG, ""},
      {std::string(300, '/'), TORSACORE_E_TOO_LONG, ""},
  };
  for (const NormaliseCase& c : cases) {
    char out[FIO_PATH_CAP] = "untouched";
    EXPECT_EQ(fio_normalisePath(out, c.in.c_str()), c.result) << c.in;
    if (c.result == 0) {
      EXPECT_EQ(std::string(out), c.out) << c.in;
    }
  }
  char out[FIO_PATH_CAP];
  EXPECT_EQ(fio_normalisePath(out, nullptr), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(fio_normalisePath(nullptr, "a"), TORSACORE_E_BAD_ARG);
}

TEST(EnginePath, NormaliseWithLengthHasNoLimitAndCanDropTheLeadingSeparator) {
  struct Case {
    std::string in;
    int32_t dropLeading;
    std::string out;
  };
  const Case cases[] = {
      {"//a//b/", 0, "/a/b"},
      {"//a//b/", 1, "a/b"},
      {"\\x", 1, "x"},
      {"x\\", 1, "x"},
      {"/", 1, ""},
      {"", 1, ""},
      {"/" + std::string(400, 'z') + "/", 0, "/" + std::string(400, 'z')},
  };
  for (const Case& c : cases) {
    // The result cannot outgrow the input, so its length plus one for the terminator is enough
    // room. The # filling would show up in the compared text if the terminator were missing.
    std::string out(c.in.size() + 1, '#');
    size_t length = fio_normaliseLen(c.in.c_str(), out.data(), c.dropLeading);
    EXPECT_EQ(length, c.out.size()) << c.in;
    EXPECT_EQ(std::string(out.c_str()), c.out) << c.in;
  }
}

TEST(EnginePath, JoinTable) {
  struct Case {
    const char* dir;
    std::string name;
    TorsaCore_Result result;
    std::string out;
  };
  // A leading separator on the name does not make it absolute when a directory is given. With a
  // null directory it is kept, so /file/ gives /file. An empty directory adds no separator, and an
  // empty name is refused with or without a directory.
  const Case cases[] = {
      {"dir", "/file", 0, "dir/file"},
      {"dir", "file/", 0, "dir/file"},
      {"dir", "file", 0, "dir/file"},
      {"dir", "\\\\sub\\\\file", 0, "dir/sub/file"},
      {"dir/", "file", 0, "dir/file"},
      {"/", "file", 0, "/file"},
      {"/abs/dir", "a\\b", 0, "/abs/dir/a/b"},
      {nullptr, "/file/", 0, "/file"},
      {nullptr, "a\\b", 0, "a/b"},
      {"", "file", 0, "file"},
      {nullptr, std::string(255, 'n'), 0, std::string(255, 'n')},
      {nullptr, std::string(256, 'n'), TORSACORE_E_TOO_LONG, ""},
      // length(dir) + length(name) + 2 must stay below 256.
      {"dd", std::string(251, 'n'), 0, "dd/" + std::string(251, 'n')},
      {"dd", std::string(252, 'n'), TORSACORE_E_TOO_LONG, ""},
      {"dir", "", TORSACORE_E_BAD_ARG, ""},
      {nullptr, "", TORSACORE_E_BAD_ARG, ""},
  };
  for (const Case& c : cases) {
    char out[FIO_PATH_CAP] = "untouched";
    EXPECT_EQ(fio_joinPath(out, c.dir, c.name.c_str()), c.result)
        << (c.dir ? c.dir : "(none)") << " + " << c.name;
    if (c.result == 0) {
      EXPECT_EQ(std::string(out), c.out) << (c.dir ? c.dir : "(none)") << " + " << c.name;
    }
  }
  char out[FIO_PATH_CAP];
  EXPECT_EQ(fio_joinPath(out, "dir", nullptr), TORSACORE_E_BAD_ARG);
}

TEST(EnginePath, ExistsAndStatus) {
  TempDir tmp;
  writeFile(tmp.file("seven"), patternBytes(7));

  EXPECT_TRUE(fio_exists(tmp.file("seven").c_str()));
  EXPECT_TRUE(fio_exists(tmp.path().c_str()));
  EXPECT_FALSE(fio_exists(tmp.file("missing").c_str()));
  EXPECT_FALSE(fio_exists(nullptr));

  // The nines are values no correct answer here has, so a field left unset fails the comparisons.
  TorsaCore_File_Status st{9, 9};
  ASSERT_EQ(fio_status(tmp.file("seven").c_str(), &st), 0);
  EXPECT_EQ(st.isDirectory, 0u);
  EXPECT_EQ(st.size, 7u);

  ASSERT_EQ(fio_status(tmp.path().c_str(), &st), 0);
  EXPECT_EQ(st.isDirectory, 1u);

  EXPECT_EQ(fio_status(tmp.file("missing").c_str(), &st), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(fio_status(nullptr, &st), TORSACORE_E_NOT_FOUND);
}

}  // namespace
