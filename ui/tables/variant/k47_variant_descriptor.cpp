/*
 * Builds one descriptor from the linked variant record and the three skin tables on the first
 * call, and returns that same object afterwards. The file filters are pairs of label and pattern
 * joined by bars.
 */
#include "ui/tables/variant/k47_variant_descriptor.h"

#include <string>

#include "plugin/core/params/variant_data.h"

namespace {

K47VariantDescriptor Make() {
  const QvVariantData& v = QvVariantRecord();
  const std::string name = v.productName;
  // The product's own extension first, the store's second.
  const std::string own = v.presetExtensions.empty() ? "" : v.presetExtensions[0];
  // With a single extension the store's falls back to the product's own.
  const std::string store = v.presetExtensions.size() > 1 ? v.presetExtensions[1] : own;
  const std::string open = name + " Preset Files|*." + own + ";*." + store +
                           "|Vantrel Tradewell Presets (*." + store + ")|*." + store +
                           "|All Files (*.*)|*.*||";
  const std::string save = name + " Preset Files (*." + own + ")|*." + own + "|All Files (*.*)|*.*||";
  const std::string storeSave =
      name + " Tradewell Preset Files (*." + store + ")|*." + store + "|All Files (*.*)|*.*||";
  return {K47PedalTable(),   K47PostTable(), K47AmpTable(),       v.product,
          name.c_str(),      open.c_str(),   save.c_str(),        own.c_str(),
          storeSave.c_str(), store.c_str(),  K47VariantKnobHook()};
}

}  // namespace

const K47VariantDescriptor& K47Variant() {
  // The table views are taken here once, so the first call must come after static initialisation
  // has built the tables.
  static const K47VariantDescriptor descriptor = Make();
  return descriptor;
}
