// The preset browser on the view rig over a real librarian: a temporary
// factory and user library of plain and store presets, scanned on the
// librarian's thread and reported through the app's event queue.
#include "ui/views/presets/k47_preset_view_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/product/qv_product_events.h"
#include "foundation/qv_buffer.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "plugin/core/assets/asset_container.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "ui/testing/k47_rig_librarian_host.h"
#include "ui/testing/k47_view_rig.h"

namespace {

namespace fs = std::filesystem;

// The app's side of the librarian: loads through the rig's bridge, which
// then names the loaded preset.
class RigLibrarianHost : public K47RigLibrarianHost {
 public:
  using K47RigLibrarianHost::K47RigLibrarianHost;
  int32_t LoadPreset(const QvString& path) override {
    loads.emplace_back(path.CStr());
    if (loadCode < 0) return loadCode;
    SetCurrent(path.CStr());
    return 0;
  }
  void SetCurrent(const std::string& path) {
    QvPresetInfo info{};
    path.copy(info.path, sizeof info.path - 1);
    Rig().Bridge().SetPresetInfo(info);
  }

  std::vector<std::string> loads;
  int32_t loadCode = 0;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A store container as the processor writes one, premium or not.
void WriteStorePreset(const fs::path& path, uint32_t premium) {
  QvVariant meta;
  meta.MakeDictionary();
  meta.Member("pbn") = QvVariant(uint32_t{64001});
  meta.Member("premium") = QvVariant(premium);
  meta.Member("original") = QvVariant(uint32_t{0});
  QvBuffer payload;
  const uint8_t image[32] = {'V', 'O', 'R', 'N'};
  ASSERT_TRUE(payload.Append(image, sizeof image));
  QvBuffer out;
  ASSERT_EQ(QvAssetContainer::Write(QvString("Ironwake:Vorn"), 1, meta, payload, true, out), 0);
  WriteFile(path, std::string(reinterpret_cast<const char*>(out.GetBlock()), out.GetLength()));
}

class PresetView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.IsReady());
    library = fs::temp_directory_path() / "preset-library";
    fs::remove_all(library);
    factory = library / "factory";
    user = library / "user";
  }
  void TearDown() override {
    if (host) host->Detach();
    fs::remove_all(library);
  }
  void WriteLibrary() {
    WriteFile(factory / "Clean" / "A.vorn", "a");
    WriteFile(factory / "Clean" / "B.vorn", "b");
    fs::create_directories(factory / "Empty");
    WriteFile(factory / "Lead.vorn", "l");
    WriteFile(user / "Mine" / "p1.vorn", "p");
    WriteStorePreset(user / "Mine" / "store.iwv", 1);
    WriteStorePreset(user / "Mine" / "free.iwv", 0);
    WriteStorePreset(user / "Mine" / "a.b.iwv", 1);
  }
  // The browser as the root controller, its first scan taken.
  void Open() {
    fs::create_directories(factory);
    fs::create_directories(user);
    host = std::make_unique<RigLibrarianHost>(rig, factory.string(), user.string());
    librarian =
        std::make_unique<QvVarnholtLibrarianWorker>(host.get(), QvLibrarianExtensions{".vorn", ".iwv"});
    controller = new K47PresetViewController(&rig.App(), librarian.get());
    ASSERT_NE(controller->GetTree(), nullptr);
    rig.SetRootController(controller);
    WaitForScans(1);
  }
  // Steps until n scans have finished since the events were last cleared;
  // the librarian's thread may be slow on a loaded machine.
  void WaitForScans(size_t n) {
    for (int i = 0; i < 20000 && ScansFinished() < n; ++i) {
      rig.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(ScansFinished(), n);
  }
  size_t ScansFinished() const {
    size_t n = 0;
    for (const QvUIEvent& e : rig.EventsOf(kQvEventLibraryFinished))
      n += e.payload.MemberConst("operation").ToInt32() == kQvLibrarianScanPresetLibrary;
    return n;
  }
  K47PresetViewController::Item* Item(int32_t id) const { return controller->GetTree()->FindItemById(id); }
  std::string Path(int32_t id) const { return static_cast<FileNode*>(Item(id)->userData)->path.CStr(); }
  std::string SelectedText() const {
    K47PresetViewController::Item* item = controller->GetTree()->GetSelectedItem();
    return item ? item->text : "";
  }

  // The librarian outlives the app, whose browser gives its trees back to
  // it when the rig shuts down; every scan has finished by then.
  std::unique_ptr<RigLibrarianHost> host;
  std::unique_ptr<QvVarnholtLibrarianWorker> librarian;
  K47ViewRig rig;
  fs::path library, factory, user;
  K47PresetViewController* controller = nullptr;
};

TEST_F(PresetView, ListsBothLibrariesAsOneTree) {
  WriteLibrary();
  Open();
  struct Row {
    const char* text;
    uint32_t flags;
    int32_t depth;
  };
  const Row rows[] = {{"Clean", 5, 0}, {"A", 0, 1},   {"B", 0, 1},    {"Empty", 5, 0}, {"Lead", 0, 0},
                      {"Mine", 5, 0},  {"a.b", 0, 1}, {"free", 0, 1}, {"p1", 0, 1},    {"store", 0, 1}};
  ASSERT_EQ(controller->GetItemCount(), 10u);
  for (int32_t id = 0; id < 10; ++id) {
    ASSERT_NE(Item(id), nullptr) << id;
    EXPECT_STREQ(Item(id)->text, rows[id].text) << id;
    EXPECT_EQ(Item(id)->flags, rows[id].flags) << id;
    EXPECT_EQ(controller->GetTree()->GetItemDepth(Item(id)), rows[id].depth) << id;
  }
  ZqImage* market = ZqImageDB::Instance()->GetImage(K47PresetViewController::kMarketPresetImage);
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(Item(9)->icon, market);   // premium
  EXPECT_EQ(Item(6)->icon, market);   // "a.b.iwv": the extension is after the last '.'
  EXPECT_EQ(Item(7)->icon, nullptr);  // not premium
  EXPECT_EQ(Item(8)->icon, nullptr);
  EXPECT_EQ(Item(0)->icon, ZqImageDB::Instance()->GetImage(K47PresetViewController::kFactoryFolderImage));
  EXPECT_EQ(Item(5)->icon, ZqImageDB::Instance()->GetImage(K47PresetViewController::kUserFolderImage));
  // Scanned: the list is back in the panel, the busy note out of it.
  EXPECT_EQ(controller->GetListElement()->GetDirectParent(), controller->GetWidget());
  EXPECT_EQ(controller->GetBusyElement()->GetDirectParent(), nullptr);
}

struct ItemTextCase {
  const char* name;
  const char* text;
};
class PresetItemText : public ::testing::TestWithParam<ItemTextCase> {};
TEST_P(PresetItemText, DropsAShortExtension) {
  EXPECT_STREQ(K47PresetViewController::ItemText(QvString(GetParam().name)).CStr(), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Names, PresetItemText,
                         ::testing::Values(ItemTextCase{"Lead.vorn", "Lead"}, ItemTextCase{"a.b.iwv", "a.b"},
                                           ItemTextCase{"Plain", "Plain"},
                                           ItemTextCase{"x.toolong", "x.toolong"},
                                           ItemTextCase{"x.sixsix", "x"}, ItemTextCase{".vorn", ""}));

TEST_F(PresetView, TheLoadedPresetIsSelectedAndSteppingWraps) {
  WriteLibrary();
  Open();
  host->SetCurrent(Path(9));
  rig.PresetChanged();
  EXPECT_EQ(SelectedText(), "store");
  // Forward from the last preset: the first preset, past the folder.
  rig.Post(kQvEventStepPreset, QvVariant(int32_t{1}));
  EXPECT_EQ(SelectedText(), "A");
  ASSERT_FALSE(host->loads.empty());
  EXPECT_EQ(host->loads.back(), Path(1));
  // Backward from the first: the last.
  rig.Post(kQvEventStepPreset, QvVariant(int32_t{0}));
  EXPECT_EQ(SelectedText(), "store");
  EXPECT_EQ(host->loads.back(), Path(9));
  // Backward across a folder and an empty one.
  host->SetCurrent(Path(5 - 1));
  rig.PresetChanged();
  EXPECT_EQ(SelectedText(), "Lead");
  rig.Post(kQvEventStepPreset, QvVariant(int32_t{0}));
  EXPECT_EQ(SelectedText(), "B");
  // A path in neither tree clears the selection.
  host->SetCurrent("/nowhere/x.vorn");
  rig.PresetChanged();
  EXPECT_EQ(controller->GetTree()->GetSelectedItem(), nullptr);
}

TEST_F(PresetView, EmptyFoldersGiveNothingToStepTo) {
  fs::create_directories(factory / "One");
  fs::create_directories(user / "Two" / "Three");
  Open();
  EXPECT_EQ(controller->GetItemCount(), 3u);
  rig.Post(kQvEventStepPreset, QvVariant(int32_t{1}));
  rig.Post(kQvEventStepPreset, QvVariant(int32_t{0}));
  EXPECT_TRUE(host->loads.empty());
  EXPECT_EQ(controller->GetTree()->GetSelectedItem(), nullptr);
}

TEST_F(PresetView, APickLoadsAndClosesTheBrowser) {
  WriteLibrary();
  Open();
  rig.ClearEvents();
  controller->GetTree()->RevealItem(Item(2), 0, false);
  controller->GetTree()->SelectItem(0, Item(2), true, true);
  rig.Step();
  EXPECT_EQ(host->loads, std::vector<std::string>({Path(2)}));
  const std::vector<QvUIEvent> toggles = rig.EventsOf(kQvEventTogglePresetBrowser);
  ASSERT_EQ(toggles.size(), 1u);
  EXPECT_EQ(toggles[0].payload.ToInt32(), 0);
  EXPECT_EQ(SelectedText(), "B");
}

class ClickOnTheLoadedPreset : public PresetView, public ::testing::WithParamInterface<bool> {};

TEST_P(ClickOnTheLoadedPreset, ReloadsOnlyAnEditedOne) {
  WriteLibrary();
  Open();
  host->SetCurrent(Path(4));
  rig.PresetChanged();
  ASSERT_EQ(SelectedText(), "Lead");
  rig.Bridge().SetValue(0x20009, K47Bool(GetParam()));
  controller->GetTree()->SendNotification(K47TreeWidget::kClickedSelected, nullptr);
  rig.Step();
  EXPECT_EQ(host->loads.size(), GetParam() ? 1u : 0u);
  EXPECT_EQ(rig.EventsOf(kQvEventTogglePresetBrowser).size(), GetParam() ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Edited, ClickOnTheLoadedPreset, ::testing::Bool());

TEST_F(PresetView, AnOlderScanKeepsTheResultsHeld) {
  WriteLibrary();
  Open();
  FileNode* held[2] = {controller->GetScanResult(0), controller->GetScanResult(1)};
  const uint32_t stamp = controller->GetScanStamp();
  QvVariant finished;
  finished.MakeDictionary();
  finished.Member("operation") = QvVariant(kQvLibrarianScanPresetLibrary);
  finished.Member("result") = QvVariant(int32_t{0});
  finished.Member("time") = QvVariant(stamp);
  rig.Post(kQvEventLibraryFinished, finished);
  EXPECT_EQ(controller->GetScanResult(0), held[0]);
  EXPECT_EQ(controller->GetScanResult(1), held[1]);
  EXPECT_EQ(controller->GetItemCount(), 10u);
  EXPECT_EQ(controller->GetScanStamp(), stamp);
}

TEST_F(PresetView, AFailedLoadClearsTheSelectionAndRescans) {
  WriteLibrary();
  Open();
  host->SetCurrent(Path(4));
  rig.PresetChanged();
  host->loadCode = -5;
  rig.ClearEvents();
  rig.Post(kQvEventStepPreset, QvVariant(int32_t{1}));
  EXPECT_EQ(host->loads.back(), Path(5 + 1));
  WaitForScans(1);
  // Rescanned and refilled; the loaded preset is selected again.
  EXPECT_EQ(controller->GetItemCount(), 10u);
  EXPECT_EQ(SelectedText(), "Lead");
  EXPECT_EQ(rig.EventsOf(kQvEventLibraryStarted).size() >= 1u, true);
}

}  // namespace

namespace {

// Scan times are the librarian's unsigned millisecond timer, also past
// 2^31 (24.8 days of uptime), where a signed reading turns negative.
TEST_F(PresetView, ScanTimesCompareUnsigned) {
  auto* alone = new K47PresetViewController(&rig.App(), nullptr);
  rig.SetRootController(alone);
  QvVariant finished;
  finished.MakeDictionary();
  finished.Member("operation") = QvVariant(kQvLibrarianScanPresetLibrary);
  finished.Member("result") = QvVariant(int32_t{0});
  finished.Member("time") = QvVariant(uint32_t{0x80000001u});
  rig.Post(kQvEventLibraryFinished, finished);
  EXPECT_EQ(alone->GetScanStamp(), 0x80000001u);
  finished.Member("time") = QvVariant(uint32_t{5});
  rig.Post(kQvEventLibraryFinished, finished);
  EXPECT_EQ(alone->GetScanStamp(), 0x80000001u);
}

// Only a file of a store preset's size has its header read.
TEST_F(PresetView, AnOversizedStorePresetIsNoMarketPreset) {
  WriteStorePreset(user / "small.iwv", 1);
  const std::string big = user / "big.iwv";
  {
    std::ifstream in(user / "small.iwv", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Whitespace after the object keeps it a valid container.
    text.append(static_cast<size_t>(K47PresetViewController::kMaxMarketPresetBytes), ' ');
    WriteFile(big, text);
  }
  FileNode small("small.iwv", QvString((user / "small.iwv").c_str()), false, kQvLibraryPresets);
  FileNode large("big.iwv", QvString(big.c_str()), false, kQvLibraryPresets);
  FileNode missing("gone.iwv", QvString((user / "gone.iwv").c_str()), false, kQvLibraryPresets);
  EXPECT_TRUE(K47PresetViewController::IsMarketPreset(&small));
  EXPECT_FALSE(K47PresetViewController::IsMarketPreset(&large));
  EXPECT_FALSE(K47PresetViewController::IsMarketPreset(&missing));
}

}  // namespace
