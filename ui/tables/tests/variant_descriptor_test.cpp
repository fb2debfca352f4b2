// The Vorn descriptor: its product from the linked variant record, its
// preset file filters, its tables, and no knob hook.
#include <gtest/gtest.h>

#include "plugin/core/params/variant_data.h"
#include "ui/tables/variant/k47_variant_descriptor.h"

namespace {

TEST(VornDescriptor, NamesTheProductItsFiltersAndTables) {
  const K47VariantDescriptor& d = K47Variant();
  EXPECT_EQ(d.product, QvVariantRecord().product);
  EXPECT_STREQ(d.productName.CStr(), "Vorn");
  EXPECT_STREQ(
      d.openFilter.CStr(),
      "Vorn Preset Files|*.vorn;*.iwv|Vantrel Tradewell Presets (*.iwv)|*.iwv|All Files (*.*)|*.*||");
  EXPECT_STREQ(d.saveFilter.CStr(), "Vorn Preset Files (*.vorn)|*.vorn|All Files (*.*)|*.*||");
  EXPECT_STREQ(d.saveExtension.CStr(), "vorn");
  EXPECT_STREQ(d.storeFilter.CStr(), "Vorn Tradewell Preset Files (*.iwv)|*.iwv|All Files (*.*)|*.*||");
  EXPECT_STREQ(d.storeExtension.CStr(), "iwv");
  EXPECT_EQ(d.pedals.count, 4u);
  EXPECT_EQ(d.posts.count, 2u);
  EXPECT_EQ(d.amps.count, 4u);
  EXPECT_EQ(d.pedals.entries, K47PedalTable().entries);
  EXPECT_EQ(d.knobHook, nullptr);
}

}  // namespace
