/*
 * Runs a modeless notice around one stored preference, NextUpdateReminderTime. Show keeps the
 * release and version, and starting the dialog brings OnInitDialog, which builds the text from
 * them. The showing flag goes up there and down in OnDestroy; Show refuses in between, so the
 * release that OnOK puts in the address is the one on screen.
 */
#include "ui/views/update/k47_update_available_dialog.h"

#include <ctime>

#include "app/dialogs/rw_dialog.h"
#include "app/product/qv_varnholt_app.h"
#include "app/web/rw_web.h"
#include "ui/views/update/k47_update_template.h"

namespace {

constexpr intptr_t kInformationIcon = 32516;

int64_t SystemNow() {
  return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

K47UpdateAvailableDialog::K47UpdateAvailableDialog(QvVarnholtApp* app)
    : QvDialog(app ? app->GetDialogModule() : nullptr, static_cast<int32_t>(kK47UpdateAvailableTemplateId),
               app ? app->GetDialogParentWindow() : nullptr, 0),
      app_(app),
      clock_(SystemNow) {}

int32_t K47UpdateAvailableDialog::Show(int32_t releaseId, const QvString& versionText) {
  // Tested before the fields are written, so a refused call cannot mix a new release id with the
  // text already on screen.
  if (showing_) return kAlreadyShowing;
  releaseId_ = releaseId;
  versionText_ = versionText;
  if (app_) app_->DismissPopupsAndEditing();
  return BeginModal(true, nullptr, nullptr);
}

bool K47UpdateAvailableDialog::OnInitDialog() {
  if (!QvDialog::OnInitDialog()) return false;
  showing_ = true;
  SetTitle(app_->GetProductName().CStr());
  QvString message;
  app_->FormatLocalizedString(
      message, "updates.available",
      "%s version %s is now available for download!\n\nClick OK to launch a web browser "
      "containing the link to download the installer.",
      app_->GetProductName().CStr(), versionText_.CStr());
  GetControl(kK47UpdateMessageId)->SetText(message.CStr());
  GetControl(kK47UpdateIconId)->Command(2, kInformationIcon, 0, 0, nullptr, nullptr);
  return true;
}

void K47UpdateAvailableDialog::OnDestroy() {
  showing_ = false;
  QvDialog::OnDestroy();
}

QvString K47UpdateAvailableDialog::BuildReleaseUrl() const {
  QvString url = RwWeb::GetInstance()->BuildBaseUrl(false, false);
  QvString page;
  page.Format("/software/readeula.html?rid=%d", releaseId_);
  url.AppendString(page);
  return url;
}

bool K47UpdateAvailableDialog::OnOK() {
  // This zero is an int32, while OnCancel stores a uint32, so a reader of the key meets both
  // types.
  app_->SetPreference("NextUpdateReminderTime", QvVariant(int32_t{0}));
  // Only an https address reaches the desktop's opener; a refusal is not
  // the user's to handle, and the reminder is already cleared.
  RwWeb::OpenUrlInBrowser(BuildReleaseUrl());
  return true;
}

bool K47UpdateAvailableDialog::OnCancel() {
  QvVariant interval;
  app_->GetPreference(interval, "UpdateReminderInterval", QvVariant(kDefaultReminderInterval));
  // The sum is unsigned 32-bit: a clock of 1800000000 plus the default 604800 stores 1800604800.
  const uint32_t next = static_cast<uint32_t>(clock_()) + interval.ToUInt32();
  app_->SetPreference("NextUpdateReminderTime", QvVariant(next));
  return true;
}
