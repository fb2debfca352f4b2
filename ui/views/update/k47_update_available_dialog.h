// K47UpdateAvailableDialog: the native notice that a newer release exists,
// over template 104, non-blocking over the editor window. OK opens the
// release's page in the browser and clears the reminder; "Remind Me
// Later", Escape and the close box put the next reminder one interval
// ahead. The application makes it once and shows it again for later
// releases. UI thread.
#pragma once

#include <cstdint>

#include "app/dialogs/qv_dialog.h"
#include "foundation/qv_string.h"

class QvVarnholtApp;

class K47UpdateAvailableDialog : public QvDialog {
 public:
  // Seconds since 1970; the tests set their own "now".
  typedef int64_t (*Clock)();
  static constexpr uint32_t kDefaultReminderInterval = 604800;  // seven days
  static constexpr int32_t kAlreadyShowing = -1199;

  explicit K47UpdateAvailableDialog(QvVarnholtApp* app);

  // -1199 while showing (nothing changes); else the non-blocking start's
  // result, centred.
  int32_t Show(int32_t releaseId, const QvString& versionText);

  bool OnInitDialog() override;
  void OnDestroy() override;
  bool OnOK() override;
  bool OnCancel() override;

  bool IsShowing() const { return showing_; }
  int32_t GetReleaseId() const { return releaseId_; }
  const QvString& GetVersionText() const { return versionText_; }
  // The page OK opens.
  QvString BuildReleaseUrl() const;
  void SetClock(Clock clock) { clock_ = clock; }

 private:
  QvVarnholtApp* app_;
  bool showing_ = false;
  int32_t releaseId_ = 0;
  QvString versionText_;
  Clock clock_;
};
