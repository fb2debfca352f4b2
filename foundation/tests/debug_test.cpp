#include "foundation/qv_debug.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QvDebug, WritesOneLinePerCallToStandardError) {
  testing::internal::CaptureStderr();
  QvDebugPrint("engine %s: %d", "start", -7);
  QvDebugPrint("already ends\n");
  QvDebugPrint("forged\nline\r\nhere");
  QvDebugPrint("%s", std::string(6000, 'w').c_str());
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "engine start: -7\nalready ends\nforged line  here\n" + std::string(6000, 'w') + "\n");
}

}  // namespace
