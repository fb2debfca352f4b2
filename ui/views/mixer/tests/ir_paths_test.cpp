/*
 * Checks the path helpers that make a full impulse-response path relative to the user folder, put
 * the folder into prefix form and cut a path down to a name for display. The relative-path cases
 * sit in one table that a single parameterised test runs through, while the other helpers are
 * called directly with literal paths.
 */
#include "ui/views/mixer/k47_ir_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RelCase {
  const char* folder;
  const char* full;
  const char* rel;  // null: refused
};

class IrRelativePath : public ::testing::TestWithParam<RelCase> {};

TEST_P(IrRelativePath, ConfinesToTheFolder) {
  const RelCase& c = GetParam();
  // The marker text shows whether a refusal wrote to the output: a refused path must leave the
  // caller's string as it was.
  QvString rel("untouched");
  const bool ok = K47IrRelativePath(QvString(c.folder), QvString(c.full), &rel);
  if (c.rel) {
    ASSERT_TRUE(ok);
    EXPECT_STREQ(rel.CStr(), c.rel);
  } else {
    EXPECT_FALSE(ok);
    EXPECT_STREQ(rel.CStr(), "untouched");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IrRelativePath,
    ::testing::Values(RelCase{"/irs", "/irs/a.wav", "a.wav"}, RelCase{"/irs/", "/irs/a.wav", "a.wav"},
                      RelCase{"/irs", "/irs/sub/b.yir", "sub/b.yir"},
                      // a sibling folder that shares the prefix's text
                      RelCase{"/irs", "/irs2/a.wav", nullptr}, RelCase{"/irs", "/other/a.wav", nullptr},
                      RelCase{"/irs", "/irs/../etc/passwd", nullptr},
                      RelCase{"/irs", "/irs/sub/../../x", nullptr},
                      RelCase{"/irs", "/irs/sub//a.wav", nullptr}, RelCase{"/irs", "/irs/", nullptr},
                      RelCase{"/irs", "/irs/..", nullptr},
                      // dots inside a name are no parent step
                      RelCase{"/irs", "/irs/a..b.wav", "a..b.wav"},
                      // an empty folder takes no file at all
                      RelCase{"", "/a.wav", nullptr}, RelCase{"", "a.wav", nullptr}));

TEST(IrPaths, PrefixHasOneSlash) {
  EXPECT_STREQ(K47IrFolderPrefix(QvString("/irs")).CStr(), "/irs/");
  EXPECT_STREQ(K47IrFolderPrefix(QvString("/irs/")).CStr(), "/irs/");
  // An empty folder stays empty instead of turning into "/", which would stand for the root
  // folder.
  EXPECT_STREQ(K47IrFolderPrefix(QvString("")).CStr(), "");
}

TEST(IrPaths, DisplayNameDropsShortExtensionsOnly) {
  EXPECT_STREQ(K47IrDisplayName(QvString("/irs/sub/Room A.wav")).CStr(), "Room A");
  EXPECT_STREQ(K47IrDisplayName(QvString("/irs/b.yir")).CStr(), "b");
  // ".aiff" has four characters after its dot and stays; ".wav" and ".yir" have three and are cut.
  EXPECT_STREQ(K47IrDisplayName(QvString("/irs/c.aiff")).CStr(), "c.aiff");
  EXPECT_STREQ(K47IrDisplayName(QvString("folder")).CStr(), "folder");
  EXPECT_STREQ(K47IrFileName(QvString("/irs/sub/Room A.wav")).CStr(), "Room A.wav");
}

}  // namespace
