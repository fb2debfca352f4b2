/*
 * Compares a key, case included, with a fixed list: TunerMute is stored unchanged, while key Zoom
 * of product Abc becomes Abc.Zoom.
 */
#include "app/product/qv_product_keys.h"

#include <cstring>

namespace {

constexpr const char* kSharedKeys[] = {
    "FactoryPresetCreation",
    "UserIRPath",
    "UpdateCheckInterval",
    "NextUpdateCheckTime",
    "NextUpdateReminderTime",
    "UpdateReminderInterval",
    "TunerType",
    "TunerMute",
    "TunerReferenceFreq",
    "UtilityDrawerOpen",
};

}  // namespace

bool QvIsSharedPreferenceKey(const QvString& key) {
  for (const char* shared : kSharedKeys) {
    if (std::strcmp(key.CStr(), shared) == 0) return true;
  }
  return false;
}

// Takes plain keys only: one that already has its prefix would get a second.
QvString QvProductPreferenceKey(const QvString& product, const QvString& key) {
  if (QvIsSharedPreferenceKey(key)) return key;
  QvString stored;
  stored.Format("%s.%s", product.CStr(), key.CStr());
  return stored;
}
