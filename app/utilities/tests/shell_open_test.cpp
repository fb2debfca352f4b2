#include "app/utilities/shell_open.h"

#include <gtest/gtest.h>

#include <string>

#include "app/utilities/tests/shell_stub.h"

namespace {

using Calls = QvShellStub::Calls;

struct TargetCase {
  const char* name;
  std::string target;
  bool opens;
};

class ShellOpen : public ::testing::TestWithParam<TargetCase> {};

// Each case ends with a known good call, so a refused target shows as
// missing from the log instead of as a race with the opener.
TEST_P(ShellOpen, PassesOnOnlyHttpsAddressesAndExistingAbsolutePaths) {
  const TargetCase& c = GetParam();
  QvShellStub stub;
  EXPECT_EQ(QvShellOpen(QvString(c.target.c_str())), c.opens);
  // Each opener runs on its own: the first is waited for, so that the log's
  // order is the calls' order.
  if (c.opens) stub.WaitFor(1);
  ASSERT_TRUE(QvShellOpen(QvString("https://example.invalid/end")));
  const Calls calls = stub.WaitFor(c.opens ? 2 : 1);
  Calls expected;
  if (c.opens) expected.push_back({c.target});
  expected.push_back({"https://example.invalid/end"});
  EXPECT_EQ(calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, ShellOpen,
    ::testing::Values(TargetCase{"HttpsAddress", "https://example.invalid/guide?page=2#top", true},
                      TargetCase{"AbsoluteFile", "/etc/os-release", true},
                      TargetCase{"AbsoluteFolder", "/tmp", true},
                      TargetCase{"Option", "-x", false},
                      TargetCase{"FileScheme", "file:///etc/passwd", false},
                      TargetCase{"Script", "javascript:x", false},
                      TargetCase{"PlainHttp", "http://example.invalid/", false},
                      TargetCase{"Relative", "etc/os-release", false},
                      TargetCase{"DotRelative", "./stub", false},
                      TargetCase{"MissingFile", "/nonexistent/iw/file", false},
                      TargetCase{"AddressWithSpace", "https://example.invalid/a b", false},
                      TargetCase{"AddressWithNewline", "https://example.invalid/a\n-x", false},
                      TargetCase{"AddressWithTab", "https://example.invalid/\ta", false},
                      TargetCase{"SchemeOnly", "https://", false}, TargetCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST(ShellExecuteElevated, RunsNothing) {
  QvShellStub stub;
  EXPECT_FALSE(QvShellExecuteElevated("/usr/bin/true"));
  EXPECT_FALSE(QvShellExecuteElevated(nullptr));
  ASSERT_TRUE(QvShellOpen(QvString("https://example.invalid/end")));
  EXPECT_EQ(stub.WaitFor(1), (Calls{{"https://example.invalid/end"}}));
}

}  // namespace
