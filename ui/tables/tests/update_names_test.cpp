// The update notification names the views compare.
#include <gtest/gtest.h>

#include <string>

#include "ui/tables/k47_update_names.h"

namespace {

// The names are typed out a second time, so a swap of two entries is caught as well as a changed
// spelling.
TEST(UpdateNames, AreTheEightNotificationNamesInOrder) {
  const char* names[kK47UpdateNameCount] = {"UM_ComponentSync_Started",
                                            "UM_ComponentSync_Completed",
                                            "UM_ComponentUpdate_Started",
                                            "UM_ComponentUpdate_Completed",
                                            "UM_ComponentUpdate_PrepareStateChange",
                                            "UM_Download_Started",
                                            "UM_Download_Completed",
                                            "UM_Download_PrepareStateChange"};
  // Compares characters, not pointers, and carries on after a mismatch, so one run reports all the
  // names that differ.
  for (size_t i = 0; i < kK47UpdateNameCount; ++i) EXPECT_STREQ(kK47UpdateNames[i].CStr(), names[i]);
}

}  // namespace
