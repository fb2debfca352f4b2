// The update policy of a finished check: the next check and reminder
// times, the "no updates" box of a manual check, the notice of a newer
// release.
#include <gtest/gtest.h>

#include "app/dialogs/dialog_window.h"
#include "app/dialogs/rw_dialog.h"
#include "app/product/qv_product_clock.h"
#include "app/product/qv_product_events.h"
#include "app/product/tests/product_app_fixture.h"
#include "foundation/qv_preferences.h"

namespace {

// The 1800000100 in the preference texts below lies 100 seconds after this, so that next check is
// still ahead when the app starts.
constexpr uint32_t kNow = 1'800'000'000;
// Packed as a byte for the major number, two digits for the minor, then the third number and the
// letter: these are 1.02 and 1.03. The larger number is the newer version.
constexpr uint32_t kInstalled = 0x01020000;
constexpr uint32_t kNewer = 0x01030000;

// Stands still, so the tests can expect exact times such as kNow + 86400 instead of a range.
uint32_t TestNow() {
  return kNow;
}

// The update manager's record of the product, as the test says.
class UpdateApp : public LoggingApp {
 public:
  // Empty until a test sets it, which happens after Start, so the start itself finds no record of
  // the product.
  QvVariant component;

 protected:
  QvVariant GetUpdateComponent() override { return component; }
};

// Builds a record with one release. Passing kInstalled as newest means there is no update, kNewer
// means there is one, and inSync false stands for a check that failed.
QvVariant Component(bool inSync, uint32_t newest) {
  QvVariant c;
  c.MakeDictionary();
  c.Member("version") = QvVariant(kInstalled);
  c.Member("inSync") = QvVariant(inSync);
  QvVariant releases;
  releases.MakeArray();
  QvVariant release;
  release.MakeDictionary();
  release.Member("id") = QvVariant(uint32_t{77});
  // This text stays "1.3" even when newest is kInstalled, so whether a release counts as newer
  // rests on the packed number in qvversion.
  release.Member("version") = QvVariant::FromCString("1.3");
  release.Member("qvversion") = QvVariant(newest);
  releases.GetArray()->Append(release);
  c.Member("releases") = releases;
  return c;
}

class ProductAppUpdatesTest : public ProductAppTest {
 protected:
  void SetUp() override {
    ProductAppTest::SetUp();
    QvSetProductClock(&TestNow);
    QvDlgSetHeadlessWithoutOwner(true);
  }
  void TearDown() override {
    // A test may end with its box still open. It is closed first, while the app and its windows
    // still exist.
    RwDialog::CloseMessageBox(nullptr, nullptr, nullptr);
    app_.Shutdown();
    // The fixed clock is removed only after Shutdown, so the app reads the same time until its
    // end.
    QvSetProductClock(nullptr);
    ProductAppTest::TearDown();
  }
  // Starts the app over a preferences file with text.
  void Start(const std::string& prefs) {
    WriteFile("config/Vantrel/Ironwake/Ironwake.prefs", prefs);
    WithUi(app_);
    ASSERT_TRUE(app_.Init(Params("Vorn")));
    Deliver(app_);
  }
  // The odd default tells a missing key from a stored 0: a key that was never written reads as
  // 12345.
  uint32_t Stored(const char* key) {
    QvVariant v;
    app_.GetPreference(v, key, QvVariant(uint32_t{12345}));
    return v.ToUInt32();
  }
  bool BoxOpen() { return RwDialog::IsMessageBoxOpen(app_.GetDialogParentWindow()); }

  UpdateApp app_;
};

TEST_F(ProductAppUpdatesTest, AnAutomaticCheckWithoutUpdateSetsTheTimesAndShowsNothing) {
  Start("{\"NextUpdateCheckTime\": 1800000100, \"NextUpdateReminderTime\": 99}");
  app_.component = Component(true, kInstalled);
  app_.OnUpdateCheckFinished(false);
  // No UpdateCheckInterval is stored here, so the default of one day, 86400 seconds, is added to
  // the present time.
  EXPECT_EQ(Stored("NextUpdateCheckTime"), kNow + 86400);
  // With nothing newer to be reminded of, the old reminder time of 99 is cleared to 0.
  EXPECT_EQ(Stored("NextUpdateReminderTime"), 0u);
  EXPECT_FALSE(BoxOpen());
  EXPECT_TRUE(ui_.notices.empty());
  // Shared keys: at the top of the file, beside every variant's.
  QvPreferences file("Vantrel", "Ironwake", "Ironwake", QvPreferences::kQvPreferencesUserScope);
  file.Load();
  EXPECT_EQ(file.GetRoot().MemberConst("NextUpdateCheckTime").ToUInt32(), kNow + 86400);
}

TEST_F(ProductAppUpdatesTest, TheStoredIntervalSetsTheNextCheck) {
  Start("{\"NextUpdateCheckTime\": 1800000100, \"UpdateCheckInterval\": 3600}");
  app_.component = Component(true, kInstalled);
  app_.OnUpdateCheckFinished(false);
  EXPECT_EQ(Stored("NextUpdateCheckTime"), kNow + 3600);
}

TEST_F(ProductAppUpdatesTest, AManualCheckWithoutUpdateSaysSo) {
  Start("{\"NextUpdateCheckTime\": 1800000100}");
  app_.component = Component(true, kInstalled);
  // The user's check: event 40 true (no web session: the manager refuses
  // quietly), then its end.
  app_.PostUIEvent(QvUIEvent(kQvEventCheckForUpdates, QvVariant(true)));
  // This event has an empty payload and does not say who asked. The box can appear only because
  // the true of the event before it was remembered, so the two must be posted in this order.
  app_.PostUIEvent(QvUIEvent(kQvEventUpdateCheckFinished, QvVariant()));
  Deliver(app_);
  EXPECT_TRUE(BoxOpen());
  RwDialog::CloseMessageBox(app_.GetDialogParentWindow(), nullptr, nullptr);
  // The flag went with the check: the next end is an automatic one.
  app_.PostUIEvent(QvUIEvent(kQvEventUpdateCheckFinished, QvVariant()));
  Deliver(app_);
  EXPECT_FALSE(BoxOpen());
}

// The notice is expected when manual is set or when reminder is not later than kNow. A reminder of
// 0, meaning none, meets the second condition as well.
struct NoticeCase {
  const char* name;
  bool manual;
  uint32_t reminder;
  bool shown;
};

class ProductAppNotice : public ProductAppUpdatesTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(ProductAppNotice, OpensForANewerReleaseWhenTheReminderIsDueOrTheUserAsked) {
  Start("{\"NextUpdateCheckTime\": 1800000100, \"NextUpdateReminderTime\": " +
        std::to_string(GetParam().reminder) + "}");
  app_.component = Component(true, kNewer);
  app_.OnUpdateCheckFinished(GetParam().manual);
  EXPECT_EQ(Stored("NextUpdateCheckTime"), kNow + 86400);
  // A newer release leaves the reminder time as it was, whether or not the notice opens; a check
  // that finds no update clears it.
  EXPECT_EQ(Stored("NextUpdateReminderTime"), GetParam().reminder);
  if (GetParam().shown) {
    ASSERT_EQ(ui_.notices.size(), 1u);
    EXPECT_EQ(ui_.notices[0].first, 77u);
    // The version shown is made from the packed number, so it reads "1.03" and not the release's
    // own text "1.3".
    EXPECT_EQ(ui_.notices[0].second, QvString::FromVersion(kNewer).CStr());
  } else {
    EXPECT_TRUE(ui_.notices.empty());
  }
  EXPECT_FALSE(BoxOpen());
}

// A reminder at kNow is already due and one at kNow + 1 is not, which fixes the boundary to the
// second.
INSTANTIATE_TEST_SUITE_P(All, ProductAppNotice,
                         ::testing::Values(NoticeCase{"ReminderDue", false, kNow, true},
                                           NoticeCase{"NoReminder", false, 0, true},
                                           NoticeCase{"ReminderLater", false, kNow + 1, false},
                                           NoticeCase{"ManualBeforeTheReminder", true, kNow + 1, true}),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

TEST_F(ProductAppUpdatesTest, TheNoticeNeverOpensOverABox) {
  Start("{\"NextUpdateCheckTime\": 1800000100}");
  app_.ShowMessage(0, "Another box");
  ASSERT_TRUE(BoxOpen());
  app_.component = Component(true, kNewer);
  // A manual check with a newer release opens the notice in the cases above, so here the open box
  // alone holds it back.
  app_.OnUpdateCheckFinished(true);
  EXPECT_TRUE(ui_.notices.empty());
}

TEST_F(ProductAppUpdatesTest, AFailedCheckKeepsBothTimes) {
  // Both times lie before kNow, so setting either of them anew would show as a changed value.
  Start("{\"NextUpdateCheckTime\": 1700000000, \"NextUpdateReminderTime\": 1700000500}");
  // The record names a newer release, but without inSync it is not used: no notice opens, and even
  // a manual check gets no "no updates" box.
  app_.component = Component(false, kNewer);
  app_.OnUpdateCheckFinished(true);
  EXPECT_EQ(Stored("NextUpdateCheckTime"), 1700000000u);
  EXPECT_EQ(Stored("NextUpdateReminderTime"), 1700000500u);
  EXPECT_FALSE(BoxOpen());
  EXPECT_TRUE(ui_.notices.empty());
}

TEST_F(ProductAppUpdatesTest, TheManagersNewsBecomesEvents) {
  Start("{\"NextUpdateCheckTime\": 1800000100}");
  app_.events.clear();
  QvVariant info;
  info.MakeDictionary();
  info.Member("n") = QvVariant(int32_t{5});
  app_.OnUpdateNotification(kQvUpdateSyncStarted, info);
  app_.OnUpdateNotification(kQvUpdateSyncCompleted, info);
  app_.OnUpdateNotification(kQvUpdateDownloadCompleted, info);
  Deliver(app_);
  std::vector<QvUIEvent> news;
  for (const QvUIEvent& e : app_.events) {
    // (The start's folder scan may report in between.)
    if (e.code == kQvEventUpdateCheckStarted || e.code == kQvEventUpdateCheckFinished) news.push_back(e);
  }
  // Three notifications give two events of these kinds: the finished download adds neither a start
  // nor an end of a check.
  ASSERT_EQ(news.size(), 2u);
  EXPECT_EQ(news[0].code, static_cast<uint32_t>(kQvEventUpdateCheckStarted));
  EXPECT_EQ(news[1].code, static_cast<uint32_t>(kQvEventUpdateCheckFinished));
  // The manager's info travels along as the payload of the event.
  EXPECT_EQ(news[1].payload.MemberConst("n").ToInt32(), 5);
}

}  // namespace
