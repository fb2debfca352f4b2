#include "app/dialogs/qv_dlg_adapter_factory.h"

#include "app/dialogs/qv_hwnd_ctrl_adapter.h"
#include "app/dialogs/rw_dialog.h"

IQvDlgCtrl* QvCreateControlAdapter(QvDlgControl* control, QvDlgMap* map, QvDlgImplZq* owner) {
  (void)map;
  if (!control) return nullptr;
  void* userData = nullptr;
  if (RwDialog::AdapterFactory factory = RwDialog::GetAdapterFactory(&userData)) {
    if (IQvDlgCtrl* adapter = factory(control, userData, owner)) return adapter;
  }
  return new QvHWNDCtrlAdapter(control, owner);
}

void QvTabAdapterShowCurrentPage(IQvDlgCtrl* adapter, bool visible) {
  (void)adapter;
  (void)visible;
}
