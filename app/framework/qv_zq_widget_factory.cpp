#include "app/framework/qv_zq_widget_factory.h"

#include "foundation/qv_path.h"

QvZqWidgetFactory::QvZqWidgetFactory(const QvString& skinFolder) : skinFolder_(skinFolder) {}

ZqWidget* QvZqWidgetFactory::LoadPanel(const char* panelXml, ZqWidget* parent, int32_t* error) {
  int32_t result = -2;
  ZqWidget* first = nullptr;
  QvString path;
  // Panel names may come from skin files: none may step out of the folder.
  if (panelXml && loader_ && QvPath::CombineChecked(skinFolder_, QvString(panelXml), path)) {
    result = loader_(&bridge_, path.CStr(), this, parent, true, &first);
    if (result != 0) first = nullptr;
  }
  if (error) *error = result;
  return first;
}
