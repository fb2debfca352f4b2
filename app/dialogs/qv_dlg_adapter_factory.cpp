#include "app/dialogs/qv_dlg_adapter_factory.h"

#include <strings.h>

#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/qv_hwnd_adapters.h"
#include "app/dialogs/qv_hwnd_static_image_adapter.h"
#include "app/dialogs/rw_dialog.h"

IQvDlgCtrl* QvCreateControlAdapter(QvDlgControl* control, QvDlgMap* map, QvDlgImplZq* owner) {
  (void)map;
  if (!control) return nullptr;
  void* userData = nullptr;
  if (RwDialog::AdapterFactory factory = RwDialog::GetAdapterFactory(&userData)) {
    if (IQvDlgCtrl* adapter = factory(control, userData, owner)) return adapter;
  }
  const uint32_t style = control->style;
  switch (control->kind) {
    case kQvDlgStatic:
      if ((style & kQvSsBitmap) == kQvSsBitmap || (style & kQvSsIcon) == kQvSsIcon) {
        return new QvHWNDStaticImageAdapter(control, owner);
      }
      return new QvHWNDCtrlAdapter(control, owner);
    case kQvDlgGroupBox:
      return new QvHWNDCtrlAdapter(control, owner);
    case kQvDlgRadioButton:
      // The leader stands for its group; the others are plain buttons.
      if (style & kQvWsGroup) return new QvHWNDRadioAdapter(control, owner);
      [[fallthrough]];
    case kQvDlgCheckBox:
      if (style & 0x3) return new QvHWNDToggleAdapter(control, owner);
      return new QvHWNDButtonAdapter(control, owner);
    case kQvDlgPushButton:
      // The default push button's style bit 0x1 does not make it a toggle.
      return new QvHWNDButtonAdapter(control, owner);
    default:
      break;
  }
  const char* name = control->className.c_str();
  if (strcasecmp(name, "ComboBox") == 0) return new QvHWNDComboBoxAdapter(control, owner);
  if (strcasecmp(name, "Edit") == 0) return new QvHWNDEditBoxAdapter(control, owner);
  if (strcasecmp(name, "SysTabControl32") == 0) return new QvHWNDTabAdapter(control, owner);
  if (strcasecmp(name, "SysListView32") == 0) return new QvHWNDListViewAdapter(control, owner);
  if (strcasecmp(name, "msctls_progress32") == 0) return new QvHWNDProgressAdapter(control, owner);
  if (strcasecmp(name, "msctls_trackbar32") == 0) return new QvHWNDSliderAdapter(control, owner);
  return nullptr;
}

IQvDlgCtrl* RwDialog::CreateControlAdapter(QvDlgControl* control) {
  return QvCreateControlAdapter(control, nullptr, nullptr);
}
