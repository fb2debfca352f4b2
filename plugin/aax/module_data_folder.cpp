/*
 * Asks the core adapter for the folder that belongs to the variant record's product name.
 */
#include "plugin/aax/module_data_folder.h"

#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/params/variant_data.h"

int32_t QvAaxModuleDataFolder(QvString& out) {
  return K47CoreAdapter::GetDataFolder(QvVariantRecord().productName, out, false);
}
