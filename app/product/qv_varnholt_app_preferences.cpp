// QvVarnholtApp: the product-key rule over the shared preferences file.
#include <cstring>

#include "app/product/qv_product_keys.h"
#include "app/product/qv_varnholt_app.h"
#include "foundation/qv_preferences.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

// Applies the product-key rule in both directions over the one shared file. SetPreference writes
// under the key QvProductPreferenceKey makes, and GetPreference looks there first, then under the
// bare key. GetUserIRPath reads through the same rule.
void QvVarnholtApp::GetProductNames(QvString*, QvString* product, QvString* name) {
  if (product) product->Assign("Ironwake");
  if (name) name->Assign("");
}

void QvVarnholtApp::SetPreference(const QvString& key, const QvVariant& value) {
  QvApp::SetPreference(QvProductPreferenceKey(GetInternalName(), key), value);
  // Saved before the broadcast, because the instances notified reload the file to find the new
  // folder.
  SavePreferences();
  if (std::strcmp(key.CStr(), "UserIRPath") == 0 && editor_) {
    const EXTERNAL_PLUGIN_NOTIFY changed{kNotifyUserIRPath, 0, 0, 0};
    editor_->BroadcastExternalNotification(&changed);
  }
}

void QvVarnholtApp::GetPreference(QvVariant& out, const QvString& key, const QvVariant& defaultValue) {
  QvPreferences* preferences = GetPreferences();
  if (!preferences) {
    out = QvVariant();
    return;
  }
  QvString chosen = key;
  if (!QvIsSharedPreferenceKey(key)) {
    const QvString own = QvProductPreferenceKey(GetInternalName(), key);
    // Tested by presence, not content, so an empty value stored for this product still hides the
    // bare key's.
    if (preferences->HasValue(own)) chosen = own;
  }
  QvApp::GetPreference(out, chosen, defaultValue);
}

QvString QvVarnholtApp::GetUserIRPath() {
  QvVariant value;
  GetPreference(value, "UserIRPath", QvVariant());
  return value.GetType() == kQvVariantString ? value.GetString() : QvString();
}
