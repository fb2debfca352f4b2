// The tables a Vorn module links, as the build generated them: every entry
// and every row equal the editor's own, and each count fits its array.
#include <gtest/gtest.h>

#include "ui/tables/tests/linked_tables.h"

namespace {

TEST(VornTables, EqualTheEditorsTables) {
  linked::expectTables(expected::kVorn);
}

TEST(VornTables, PanelFilesAreNamedByPageAndModel) {
  EXPECT_STREQ(kK47VariantTables.pedals[0].skinFile, "pedal-woolgather-fuzz.xml");
  EXPECT_STREQ(kK47VariantTables.posts[1].skinFile, "post-echo-spool.xml");
  // The one panel of the 0x2000 group, described by its lowest model.
  EXPECT_STREQ(kK47VariantTables.amps[0].skinFile, "amp-brightwater-c.xml");
}

}  // namespace
