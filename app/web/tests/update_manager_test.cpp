/*
 * Tests the update manager's rules without a service. The fixture's tests cover which calls are
 * refused in which state: a manager must be started, then given a delegate, before it takes
 * components, and a check also needs an open web session. The other tests call its static
 * functions on hand-built records to see how versions are packed, which release is the newest and
 * when it counts as an update.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/web/qv_update_manager.h"
#include "app/web/rw_web.h"
#include "app/web/tests/recording_delegate.h"
#include "foundation/qv_json.h"

namespace {

// Not a known product's handle: it has service id 0 and an empty variant name.
constexpr uint32_t kUnknownHandle = 0x12345678;

class UpdateManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { manager_.Shutdown(); }

  QvUpdateManager manager_;
  RecordingDelegate delegate_;
};

TEST_F(UpdateManagerTest, ChecksAreRefusedWithoutNotifying) {
  // Each step removes one obstacle and meets the next: 2 while stopped, -2000 without a delegate,
  // -2004 without a web session.
  EXPECT_EQ(manager_.CheckForUpdates(), 2);
  manager_.Start();
  EXPECT_EQ(manager_.CheckForUpdates(), -2000);
  ASSERT_EQ(manager_.AddDelegate(&delegate_), 0);
  // Sessions are counted for the whole class, so one left open by another test would spoil the
  // refusal expected next.
  ASSERT_EQ(RwWeb::GetSessionCount(), 0);
  EXPECT_EQ(manager_.CheckForUpdates(), -2004);
  // A refused check sends no started note either, so a delegate is not left waiting for an end.
  EXPECT_TRUE(delegate_.Notes().empty());
  EXPECT_FALSE(manager_.IsSyncBusy());
}

TEST_F(UpdateManagerTest, ComponentsAreRefusedWhenStoppedWithoutDelegateAndTwice) {
  EXPECT_EQ(manager_.AddComponent("Vorn", kQvProductHandleVorn, 0x01020000), 2);
  EXPECT_EQ(manager_.AddDelegate(&delegate_), 2);
  manager_.Start();
  EXPECT_EQ(manager_.AddComponent("Vorn", kQvProductHandleVorn, 0x01020000), -2000);
  manager_.AddDelegate(&delegate_);
  EXPECT_EQ(manager_.AddComponent("Vorn", kQvProductHandleVorn, 0x01020000), 0);
  // A handle can be registered once. The refused second call changes nothing: the name "Vorn" and
  // version 0x01020000 of the first remain.
  EXPECT_EQ(manager_.AddComponent("Vorn again", kQvProductHandleVorn, 0x01030000), -2001);
  const QvVariant record = manager_.GetComponent(kQvProductHandleVorn);
  EXPECT_STREQ(record.MemberConst("name").GetString().CStr(), "Vorn");
  EXPECT_EQ(record.MemberConst("version").ToUInt32(), 0x01020000u);
  EXPECT_FALSE(record.MemberConst("inSync").ToBool());
  EXPECT_FALSE(manager_.IsComponentInSync(kQvProductHandleVorn));
  // A handle never registered is in sync.
  EXPECT_TRUE(manager_.IsComponentInSync(kUnknownHandle));
}

TEST_F(UpdateManagerTest, StopEmptiesComponentsAndDelegates) {
  manager_.Start();
  manager_.AddDelegate(&delegate_);
  manager_.AddComponent("Vorn", kQvProductHandleVorn, 1);
  EXPECT_EQ(manager_.Stop(), 0);
  EXPECT_FALSE(manager_.HasComponent(kQvProductHandleVorn));
  // Stop drops the delegates along with the components, so both have to be added again after a new
  // start.
  EXPECT_FALSE(manager_.HasDelegates());
  EXPECT_EQ(manager_.CheckForUpdates(), 2);
}

// qvversion is passed as a variant so that tests can also store values of the wrong type.
QvVariant Release(uint32_t id, const QvVariant& qvversion, uint32_t date = 0) {
  QvVariant release;
  release.MakeDictionary();
  release.Member("id") = QvVariant(id);
  release.Member("qvversion") = qvversion;
  release.Member("release_date_unix") = QvVariant(date);
  return release;
}

// Holds the members that the update decision reads. It is marked as in sync, because an
// out-of-sync component has no update whatever its releases say.
QvVariant Component(uint32_t installed, const QvVariant& releases) {
  QvVariant component;
  component.MakeDictionary();
  component.Member("version") = QvVariant(installed);
  component.Member("inSync") = QvVariant(true);
  component.Member("releases") = releases;
  return component;
}

TEST_F(UpdateManagerTest, ForcingTheUpdateMakesAnyVersionNewer) {
  // The preferences are set before AddComponent, which takes the forced version 0 in place of the
  // 0x05000000 it is given.
  delegate_.SetPreferenceValue("ForcingAppUpdate", QvVariant(true));
  delegate_.SetPreferenceValue("ForcedAppVersion", QvVariant(uint32_t{0}));
  manager_.Start();
  manager_.AddDelegate(&delegate_);
  ASSERT_EQ(manager_.AddComponent("Vorn", kQvProductHandleVorn, 0x05000000), 0);
  // A copy: the changes below do not reach the manager, so the static GetUpdateInfoIn is asked
  // about the record itself.
  QvVariant record = manager_.GetComponent(kQvProductHandleVorn);
  EXPECT_EQ(record.MemberConst("version").ToUInt32(), 0u);
  QvVariant releases;
  releases.MakeArray();
  releases.GetArray()->Append(Release(7, QvVariant(uint32_t{0x00000061})));
  record.Member("inSync") = QvVariant(true);
  record.Member("releases") = releases;
  uint32_t id = 0;
  uint32_t version = 0;
  // Starts at 9 so that the release's date of 0 is seen to be written.
  uint32_t time = 9;
  EXPECT_TRUE(QvUpdateManager::GetUpdateInfoIn(record, &id, &version, &time));
  EXPECT_EQ(id, 7u);
  EXPECT_EQ(version, 0x61u);
  EXPECT_EQ(time, 0u);
}

struct VersionCase {
  const char* name;
  const char* text;
  // The major number is in the top byte, then the minor, the third number and a lower-case letter.
  // Minor digits are stored as hex digits: "2.10B" gives 0x02, 0x10, 0x00 and 0x62.
  uint32_t packed;
};

class UpdateVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(UpdateVersionTest, PacksAsTheScanningPatternsReadIt) {
  EXPECT_EQ(QvUpdateManager::ParseVersionString(GetParam().text), GetParam().packed) << GetParam().text;
}

// A lone minor digit goes into the high half of its byte, so "1.5b" is 0x01500062, and "1.2.3"
// reads 2 and 3 as two minor digits, 0x23. With four numbers each has its own place, and the
// fourth becomes a letter: 4 is "d", 0x64. Only 1 to 26 give a letter, after cutting to the low
// byte: 257 becomes 1, "a", while 27 gives none.
INSTANTIATE_TEST_SUITE_P(
    Texts, UpdateVersionTest,
    ::testing::Values(VersionCase{"ThreeNumbers", "1.0.2", 0x01020000}, VersionCase{"TwoDigits", "1.02", 0x01020000},
                      VersionCase{"Build", "1.02.3", 0x01020300}, VersionCase{"FourNumbers", "1.2.3.4", 0x01020364},
                      VersionCase{"Letter", "1.5b", 0x01500062},
                      // As the patterns read it; release texts write "1.02.3".
                      VersionCase{"SingleDigits", "1.2.3", 0x01230000}, VersionCase{"TrailingDot", "1.", 0x01000000},
                      VersionCase{"Empty", "", 0}, VersionCase{"NotANumber", "x", 0},
                      VersionCase{"CapitalLetter", "2.10B", 0x02100062},
                      VersionCase{"FourthNumberNoLetter", "1.2.3.0", 0x01020300},
                      VersionCase{"FourthNumberBeyondLetters", "1.2.3.27", 0x01020300},
                      VersionCase{"FourthNumberByItsLowBits", "1.2.3.257", 0x01020361},
                      VersionCase{"LowBitsOnly", "257.02.3", 0x01020300}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// "1.0.2" and "1.02" both pack to 0x01020000, so releases 1 and 2 tie and the one earlier in the
// list is returned.
TEST(UpdateReleasesTest, TheNewestReleaseIsTheGreatestVersionAndTheEarlierOfEquals) {
  QvVariant releases;
  releases.MakeArray();
  releases.GetArray()->Append(Release(1, QvVariant(QvUpdateManager::ParseVersionString("1.0.2"))));
  releases.GetArray()->Append(Release(2, QvVariant(QvUpdateManager::ParseVersionString("1.02"))));
  releases.GetArray()->Append(Release(3, QvVariant(uint32_t{0x01010000})));
  EXPECT_EQ(QvUpdateManager::FindNewestRelease(releases).MemberConst("id").ToUInt32(), 1u);
}

TEST(UpdateReleasesTest, RatingsThatAreNotUnsigned32BitValuesAreSkipped) {
  QvVariant releases;
  releases.MakeArray();
  releases.GetArray()->Append(Release(1, QvVariant(int32_t{-5})));
  releases.GetArray()->Append(Release(2, QvVariant(uint64_t{0x100000000})));
  releases.GetArray()->Append(Release(3, QvVariant::FromCString("99999999")));
  releases.GetArray()->Append(QvVariant(uint32_t{0x7FFFFFFF}));
  // A boolean does count, as 1. That is enough to win here, because the larger looking entries are
  // negative, above 32 bits, text or not a record at all.
  releases.GetArray()->Append(Release(5, QvVariant(true)));
  EXPECT_EQ(QvUpdateManager::FindNewestRelease(releases).MemberConst("id").ToUInt32(), 5u);
  QvVariant none;
  none.MakeArray();
  // Version 0 is not accepted as a newest release, so this list gives an empty variant, as does an
  // argument that is not an array.
  none.GetArray()->Append(Release(1, QvVariant(uint32_t{0})));
  EXPECT_TRUE(QvUpdateManager::FindNewestRelease(none).IsEmpty());
  EXPECT_TRUE(QvUpdateManager::FindNewestRelease(Release(1, QvVariant(uint32_t{5}))).IsEmpty());
}

TEST(UpdateReleasesTest, AnUpdateNeedsSyncAndANewerVersion) {
  QvVariant releases;
  releases.MakeArray();
  releases.GetArray()->Append(Release(4, QvVariant(uint32_t{0x01020000}), 1700000000));
  uint32_t id = 1;
  uint32_t version = 1;
  uint32_t time = 1;
  // An equal version is not an update. The three outputs begin at 1 and must come back as 0, so a
  // caller that ignores the result does not read old values.
  EXPECT_FALSE(QvUpdateManager::GetUpdateInfoIn(Component(0x01020000, releases), &id, &version, &time));
  EXPECT_EQ(id + version + time, 0u);
  EXPECT_TRUE(QvUpdateManager::GetUpdateInfoIn(Component(0x01010000, releases), &id, &version, &time));
  EXPECT_EQ(id, 4u);
  EXPECT_EQ(version, 0x01020000u);
  EXPECT_EQ(time, 1700000000u);
  // The same versions gave an update just above; only the sync flag differs.
  QvVariant outOfSync = Component(0x01010000, releases);
  outOfSync.Member("inSync") = QvVariant(false);
  EXPECT_FALSE(QvUpdateManager::IsUpdateAvailableIn(outOfSync));
}

TEST(UpdateReleasesTest, ReleasesCompareByVersionThenDate) {
  const QvVariant older = Release(1, QvVariant(uint32_t{0x01000000}), 500);
  const QvVariant newer = Release(2, QvVariant(uint32_t{0x01000000}), 600);
  // The sign is the reverse of strcmp's: 1 means that the second release is the newer, so sorting
  // by it puts the newest first.
  EXPECT_EQ(QvUpdateManager::CompareReleases(older, newer), 1);
  EXPECT_EQ(QvUpdateManager::CompareReleases(newer, older), -1);
  EXPECT_EQ(QvUpdateManager::CompareReleases(older, older), 0);
  // The version outranks the date: release 3 has date 0 and still comes before one dated 600.
  EXPECT_EQ(QvUpdateManager::CompareReleases(Release(3, QvVariant(uint32_t{0x02000000})), newer), -1);
}

struct RecordCase {
  const char* name;
  const char* json;
  bool usable;
};

class UpdateRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(UpdateRecordTest, OnlyWellFormedRecordsAreKept) {
  QvBuffer text;
  text.Append(GetParam().json, std::string(GetParam().json).size());
  QvVariant record;
  // The text has to parse, so that a refusal comes from the record check and not from the JSON
  // reader.
  ASSERT_TRUE(QvJson::Parse(text, record));
  EXPECT_EQ(QvUpdateManager::IsUsableRelease(record), GetParam().usable);
}

// A version text of limited length is required. The id and the date may be missing, but when
// present they must be whole numbers that fit 32 unsigned bits: 4294967295 passes, 4294967296 does
// not, and neither does the text "7".
INSTANTIATE_TEST_SUITE_P(
    Records, UpdateRecordTest,
    ::testing::Values(RecordCase{"Full", R"({"version": "1.02.3", "id": 7, "release_date_unix": 1700000000})", true},
                      RecordCase{"VersionOnly", R"({"version": "1.02"})", true},
                      RecordCase{"LargestId", R"({"version": "1.02", "id": 4294967295})", true},
                      RecordCase{"NoVersion", R"({"id": 7})", false},
                      RecordCase{"VersionNotText", R"({"version": 102})", false},
                      RecordCase{"VersionTooLong", R"({"version": "1.0000000000000000000000000000000"})", false},
                      RecordCase{"NegativeId", R"({"version": "1.02", "id": -1})", false},
                      RecordCase{"IdAbove32Bits", R"({"version": "1.02", "id": 4294967296})", false},
                      RecordCase{"IdText", R"({"version": "1.02", "id": "7"})", false},
                      RecordCase{"DateReal", R"({"version": "1.02", "release_date_unix": 1.5})", false},
                      RecordCase{"NotADictionary", R"(["1.02"])", false}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST(UpdateProductsTest, HandlesGiveServiceIdsAndVariantNames) {
  EXPECT_EQ(QvUpdateManager::GetServerProductId(kQvProductHandleKesh), 59);
  EXPECT_EQ(QvUpdateManager::GetServerProductId(kQvProductHandleUlvo), 60);
  EXPECT_EQ(QvUpdateManager::GetServerProductId(kQvProductHandleVorn), 61);
  // Id 0 means no product of its own; a check for such a component asks the service for "all".
  EXPECT_EQ(QvUpdateManager::GetServerProductId(kUnknownHandle), 0);
  EXPECT_STREQ(QvUpdateManager::GetVariantName(kQvProductHandleKesh).CStr(), "Kesh");
  EXPECT_STREQ(QvUpdateManager::GetVariantName(kQvProductHandleUlvo).CStr(), "Ulvo");
  EXPECT_STREQ(QvUpdateManager::GetVariantName(kQvProductHandleVorn).CStr(), "Vorn");
  EXPECT_STREQ(QvUpdateManager::GetVariantName(kUnknownHandle).CStr(), "");
}

// Unlike a refused check, a refused launch is told to the delegates, with the same code that the
// caller gets.
TEST_F(UpdateManagerTest, LaunchingWithoutADownloadIsRefusedAndReported) {
  manager_.Start();
  manager_.AddDelegate(&delegate_);
  EXPECT_EQ(manager_.LaunchInstaller(), -2014);
  ASSERT_EQ(delegate_.Notes().size(), 1u);
  EXPECT_EQ(delegate_.Notes()[0].name, kQvUpdateComponentUpdateCompleted);
  EXPECT_EQ(delegate_.Notes()[0].result, -2014);
}

}  // namespace
