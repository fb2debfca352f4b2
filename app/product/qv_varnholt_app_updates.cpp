// QvVarnholtApp: the update policy: when to check, what a finished check
// shows.
#include <cstring>

#include "app/dialogs/rw_dialog.h"
#include "app/product/qv_product_clock.h"
#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"

namespace {

constexpr uint32_t kDefaultCheckInterval = 86400;

}  // namespace

void QvVarnholtApp::OnUpdateNotification(const QvString& name, const QvVariant& info) {
  if (std::strcmp(name.CStr(), kQvUpdateSyncStarted) == 0) {
    PostUIEvent(QvUIEvent(kQvEventUpdateCheckStarted, info));
  } else if (std::strcmp(name.CStr(), kQvUpdateSyncCompleted) == 0) {
    PostUIEvent(QvUIEvent(kQvEventUpdateCheckFinished, info));
  }
}

// A copy: the manager's lock is held only while it is made, never while a
// box or the notice opens.
QvVariant QvVarnholtApp::GetUpdateComponent() {
  return QvUpdateManager::GetInstance()->GetComponent(GetProductCode());
}

void QvVarnholtApp::OnUpdateCheckFinished(bool manual) {
  QvUpdateManager* manager = QvUpdateManager::GetInstance();
  if (manager->IsSyncBusy()) return;
  const QvVariant component = GetUpdateComponent();
  const bool inSync = component.GetType() == kQvVariantEmpty || component.MemberConst("inSync").ToBool();
  // A failed check leaves the times alone: the next start checks again.
  if (!inSync) return;

  const uint32_t now = QvProductTimeNow();
  QvVariant interval;
  GetPreference(interval, "UpdateCheckInterval", QvVariant(static_cast<int32_t>(kDefaultCheckInterval)));
  SetPreference("NextUpdateCheckTime", QvVariant(now + interval.ToUInt32()));

  uint32_t releaseId = 0;
  uint32_t version = 0;
  uint32_t releaseTime = 0;
  const bool update = component.GetType() != kQvVariantEmpty &&
                      QvUpdateManager::GetUpdateInfoIn(component, &releaseId, &version, &releaseTime);
  if (!update) {
    SetPreference("NextUpdateReminderTime", QvVariant(int32_t{0}));
    if (manual) {
      QvString text;
      FormatLocalizedString(text, "updates.none", "There are no updates available for %s at this time.",
                            GetProductName().CStr());
      ShowMessage(0, text);
    }
    return;
  }
  // Never over a box the user has not answered yet.
  if (RwDialog::IsMessageBoxOpen(GetDialogParentWindow())) return;
  QvVariant reminder;
  GetPreference(reminder, "NextUpdateReminderTime", QvVariant(int32_t{0}));
  if (!manual && now < reminder.ToUInt32()) return;
  if (!ui_) return;
  DismissPopupsAndEditing();
  ui_->OpenUpdateNotice(*this, releaseId, QvString::FromVersion(version));
}
