// A module holding the Vorn tables loaded and unloaded twice: the entries'
// strings are there while it is loaded (the leak check of the sanitizer
// build sees whether unloading released them).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "ui/tables/variant/k47_skin_entries.h"

namespace {

TEST(TablesModule, LoadsAndUnloadsTwiceWithItsEntries) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    void* module = dlopen(IW_TABLES_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto first = reinterpret_cast<const char* (*)()>(dlsym(module, "IwTablesFirstPedalSkin"));
    auto count = reinterpret_cast<size_t (*)()>(dlsym(module, "IwTablesEntryCount"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(count, nullptr);
    ASSERT_NE(first(), nullptr);
    EXPECT_EQ(std::string(first()), "pedal-woolgather-fuzz.xml");
    EXPECT_EQ(count(), 10u) << "four pedal slots, two post-effect slots, four amp rows";
    EXPECT_EQ(dlclose(module), 0);
  }
}

TEST(TablesModule, TheLinkedEntriesCarryTheGeneratedRows) {
  const K47SkinTable amps = K47AmpTable();
  ASSERT_EQ(amps.count, 4u);
  EXPECT_EQ(amps.entries[0].selector, 8u);
  EXPECT_EQ(amps.entries[0].second, 0x2000u);
  EXPECT_STREQ(amps.entries[0].skinFile.CStr(), "amp-brightwater-c.xml");
  EXPECT_EQ(amps.entries[0].rows, kK47VariantTables.amps[0].rows);
  EXPECT_EQ(amps.entries[0].rowCount, 9u);
}

}  // namespace
