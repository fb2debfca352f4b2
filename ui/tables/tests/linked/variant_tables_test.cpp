// The tables a Kesh or Ulvo module links, as the build generated them
// (IW_EXPECTED_TABLES names the variant's hand-typed tables).
#include <gtest/gtest.h>

#include "ui/tables/tests/linked_tables.h"

namespace {

TEST(LinkedTables, EqualTheEditorsTables) {
  linked::expectTables(IW_EXPECTED_TABLES);
}

}  // namespace
