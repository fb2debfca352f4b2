// Checks a variant library's linked tables against the tables typed in by
// hand: every entry and every row, each count fitting its array.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/skin_tables/tests/expected_tables.h"
#include "ui/tables/k47_skin_entry_data.h"

namespace linked {

// Packs four characters, first one highest, to compare with the tables' ids. It reads four bytes
// without looking for a terminator, so shorter strings must not be passed.
inline uint32_t word(const char* s) {
  uint32_t w = 0;
  for (int i = 0; i < 4; ++i) w = w << 8 | static_cast<uint8_t>(s[i]);
  return w;
}

// Picks the typed entries of one page in their given order, then compares them with the linked
// ones by position.
inline void expectTable(const std::vector<expected::Entry>& entries, const K47SkinEntryData* got, size_t count,
                        const char* page) {
  std::vector<const expected::Entry*> want;
  // The list keeps pointers into the caller's vector, which must stay unchanged during the check.
  for (const expected::Entry& e : entries) {
    if (std::string(e.page) == page) want.push_back(&e);
  }
  // A wrong count leaves this function before the typed entries are indexed; the caller still goes
  // on to the next page.
  ASSERT_EQ(count, want.size()) << page;
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(std::string(page) + " " + want[i]->placeholder);
    EXPECT_EQ(got[i].selector, want[i]->selector);
    EXPECT_EQ(got[i].second, want[i]->second);
    EXPECT_EQ(got[i].placeholder, word(want[i]->placeholder));
    EXPECT_NE(got[i].skinFile, nullptr);
    ASSERT_EQ(got[i].rowCount, want[i]->rows.size());
    for (size_t r = 0; r < got[i].rowCount; ++r) {
      const K47ControlRow& a = got[i].rows[r];
      const expected::Row& b = want[i]->rows[r];
      SCOPED_TRACE("row " + std::to_string(r));
      EXPECT_EQ(a.paramId, b.param);
      EXPECT_EQ(a.controlId, word(b.control));
      EXPECT_EQ(a.valueFieldId, word(b.field));
      EXPECT_EQ(a.flags, b.flags);
      // An empty string means no second widget and is compared as 0, as it is too short for
      // word().
      EXPECT_EQ(a.secondWidgetId, *b.second == 0 ? 0u : word(b.second));
      EXPECT_EQ(a.displayType, b.display);
      EXPECT_EQ(a.learnSlotId, word(b.learn));
    }
  }
}

inline void expectTables(const std::vector<expected::Entry>& entries) {
  expectTable(entries, kK47VariantTables.pedals, kK47VariantTables.pedalCount, "pedal");
  expectTable(entries, kK47VariantTables.posts, kK47VariantTables.postCount, "post");
  expectTable(entries, kK47VariantTables.amps, kK47VariantTables.ampCount, "amp");
}

}  // namespace linked
