/*
 * Finds the dialog with the highest native window handle, taken as the newest, or null when no
 * dialog is registered.
 */
#include "app/dialogs/tests/rw_fixture.h"

QvDlgWindow* RwDialogTest::Newest() const {
  QvDlgWindow* found = nullptr;
  for (ZqNativeWindow window : ZqRegisteredWindows()) {
    if (QvDlgWindow* d = QvDlgFromWindow(window)) {
      if (!found || reinterpret_cast<uintptr_t>(d->GetWindow()) > reinterpret_cast<uintptr_t>(found->GetWindow())) {
        found = d;
      }
    }
  }
  return found;
}
