// The impulse-response picker over the scanned test folder.
#include <set>

#include "foundation/tests/temp_folder.h"
#include "mixer_fixture.h"
#include "ui/views/mixer/k47_ir_asset_header.h"

namespace {

// Ids run from 0 up to the item count without gaps, so counting reaches each item. The set loses
// order and repeats, so a test that cares about duplicates has to compare the item count as well.
std::set<std::string> ItemTexts(ZqTreeWidget* tree) {
  std::set<std::string> texts;
  for (int32_t id = 0; id < tree->GetItemCount(); ++id) texts.insert(tree->FindItemById(id)->text);
  return texts;
}

TEST_F(MixerPage, TheTreeHoldsTheFoldersAndTheFilesOfTheIREndings) {
  ZqTreeWidget* tree = Tree();
  ASSERT_NE(tree, nullptr);
  // Hidden names, other endings and endings in capitals are left out;
  // extensions of up to three characters are not shown.
  const std::set<std::string> expected{"empty", "sub", "deeper", "d",   "c",     "a",
                                       "b",     "p64", "p73",    "p74", "plain", "r.aiff"};
  EXPECT_EQ(ItemTexts(tree), expected);
  // Two items with the same text would be one entry in the set; 12 items for 12 texts rules that
  // out.
  EXPECT_EQ(Picker(0)->GetItemCount(), expected.size());
  EXPECT_EQ(ItemTexts(Tree(1)), expected);
  // Ids run in pre-order: a folder's items follow it.
  ZqTreeWidget::TREEITEM* sub = ItemNamed("sub");
  ASSERT_NE(sub, nullptr);
  // The subfolder takes the id right after its parent, so it comes ahead of the file "c" that lies
  // in the same folder.
  EXPECT_EQ(ItemNamed("deeper")->id, sub->id + 1);
  EXPECT_EQ(ItemNamed("deeper")->parent, sub);
  EXPECT_EQ(ItemNamed("sub")->flags, K47IRSelectViewController::kFolderFlags);
  EXPECT_EQ(ItemNamed("a")->flags, 0u);
}

TEST_F(MixerPage, OnlyPremiumAssetsCarryThePremiumIcon) {
  ZqImage* premium = ZqImageDB::Instance()->GetImage(K47IRSelectViewController::kPremiumImage);
  ZqImage* folder = ZqImageDB::Instance()->GetImage(K47IRSelectViewController::kFolderImage);
  ASSERT_NE(premium, nullptr);
  struct Case {
    const char* text;
    ZqImage* icon;
  };
  // p73 and p74 both carry the premium mark and differ in their "pbn": 73999 still gets the icon,
  // 74000 does not, so the limit itself is outside. "plain" has 0 for both values, and "a" is a
  // WAV file.
  for (const Case& c : {Case{"p64", premium}, Case{"p73", premium}, Case{"p74", nullptr},
                        Case{"plain", nullptr}, Case{"a", nullptr}, Case{"sub", folder}}) {
    ZqTreeWidget::TREEITEM* item = ItemNamed(c.text);
    ASSERT_NE(item, nullptr) << c.text;
    EXPECT_EQ(Tree()->GetItemIcon(item, nullptr), c.icon) << c.text;
  }
  // The ending is compared byte for byte: a premium asset named in capitals
  // is none.
  FileNode upper(QvString("x.YIR"), QvString((irs + "/x.YIR").c_str()), false, kQvLibraryImpulseResponses);
  EXPECT_FALSE(K47IRSelectViewController::IsPremiumIrAsset(&upper));
  // The same file gives two answers: the node check goes by the ending of the name first, while
  // the file check reads the header, which says premium.
  EXPECT_TRUE(K47IsPremiumIrAssetFile(QvString((irs + "/x.YIR").c_str())));
}

TEST(IrAssetHeader, AHeaderLongerThanTheEdgesIsNotPremium) {
  TempFolder folder;
  const std::string path = folder.Path() + "/long.yir";
  // A meta too long for the tail read pushes the header out of it.
  QvVariant meta;
  meta.MakeDictionary();
  // These are the values that make p64 premium, so only the length of the header can turn the
  // answer to false.
  meta.Member("pbn") = QvVariant(uint32_t{64000});
  meta.Member("premium") = QvVariant(uint32_t{1});
  meta.Member("padding") = QvVariant::FromCString(std::string(2 * kK47IrHeaderEdgeBytes, 'p').c_str());
  std::vector<uint8_t> payload(3 * kK47IrHeaderEdgeBytes, 1);
  QvBuffer out;
  ASSERT_EQ(QvAssetContainer::WriteImpulseResponse(payload.data(), payload.size(), meta, 1, out), 0);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.GetBlock()), static_cast<std::streamsize>(out.GetLength()));
  EXPECT_FALSE(K47IsPremiumIrAssetFile(QvString(path.c_str())));
  // A file that does not exist is simply not premium; there is no separate error to handle.
  EXPECT_FALSE(K47IsPremiumIrAssetFile(QvString((folder.Path() + "/none.yir").c_str())));
}

TEST_F(MixerPage, AFolderIsNeverSelectedAndADoubleClickOpensOrClosesIt) {
  Strip(0)->GetIRPicker()->ShowPicker();
  rig.Step();
  ZqTreeWidget::TREEITEM* sub = ItemNamed("sub");
  ClickItem(sub);
  EXPECT_EQ(Tree()->GetSelectedItem(), nullptr);
  EXPECT_TRUE(rig.EventsOf(kQvEventLoadIRFile).empty());
  // The state is read after the click, since ClickItem reveals the row and may open branches on
  // the way. The test then compares against this state instead of assuming open or closed.
  const bool wasOpen = Tree()->IsItemExpanded(sub);
  DoubleClickItem(sub);
  EXPECT_NE(Tree()->IsItemExpanded(sub), wasOpen);
  DoubleClickItem(sub);
  EXPECT_EQ(Tree()->IsItemExpanded(sub), wasOpen);
  // A double click on a folder leaves the picker open, unlike one on a file, which closes it.
  EXPECT_TRUE(Picker(0)->IsShowing());
}

TEST_F(MixerPage, ClickingAFileLoadsItRelativeToTheFolder) {
  SetSource(1, 1);
  Picker(1)->ShowPicker();
  rig.Step();
  // Drops what switching the source and opening the picker recorded, so that the counts below
  // belong to the click alone.
  Forget();
  ClickItem(ItemNamed("c", 1), 1);
  const auto chosen = rig.EventsOf(kQvEventLoadIRFile);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].payload.MemberConst("channel").ToInt32(), 1);
  // The event carries the full path; the split into folder and relative path happens on the way to
  // the bridge.
  EXPECT_EQ(std::string(chosen[0].payload.MemberConst("path").GetString().CStr()), irs + "/sub/c.wav");
  // "UserIRPath" has no '/' at its end: the relative path has none at its
  // start, and the folder goes with one.
  ASSERT_EQ(rig.Bridge().LoadedIRFiles().size(), 1u);
  EXPECT_EQ(rig.Bridge().LoadedIRFiles()[0], "sub/c.wav");
  EXPECT_EQ(rig.Bridge().LoadedIRFolders()[0], irs + "/");
  EXPECT_EQ(rig.EventsOf(kQvEventClearStatusMessage).size(), 1u);
  EXPECT_TRUE(StatusEvents().empty());
  EXPECT_TRUE(Picker(1)->IsShowing());
  // The single click above loaded the file and kept the picker open; the double click is what
  // closes it.
  DoubleClickItem(ItemNamed("c", 1), 1);
  EXPECT_FALSE(Picker(1)->IsShowing());
}

TEST_F(MixerPage, AFolderPreferenceEndingInASlashGivesTheSameLoad) {
  SetIRFolder(irs + "/");
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("channel") = QvVariant(uint32_t{0});
  payload.Member("path") = QvVariant::FromCString((irs + "/a.wav").c_str());
  // Posting the event directly leaves the tree and its clicks out, so only the handling of the
  // path is tested.
  rig.Post(kQvEventLoadIRFile, payload);
  rig.Step();
  ASSERT_EQ(rig.Bridge().LoadedIRFiles().size(), 1u);
  EXPECT_EQ(rig.Bridge().LoadedIRFiles()[0], "a.wav");
  EXPECT_EQ(rig.Bridge().LoadedIRFolders()[0], irs + "/");
}

struct BadPath {
  const char* path;  // after the folder, or absolute when it starts with '/'
  // The name expected in the message: no folder and no extension.
  const char* shown;
};

// MixerPage is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class MixerBadPath : public MixerPage, public ::testing::WithParamInterface<BadPath> {};

TEST_P(MixerBadPath, IsRefusedWithoutReachingTheProcessor) {
  const BadPath& c = GetParam();
  // "../outside.wav" becomes the folder followed by "/../outside.wav", which begins with the
  // folder's own text. Comparing prefixes alone would accept it, so the parent steps have to be
  // noticed too.
  const std::string path = c.path[0] == '/' ? c.path : irs + "/" + c.path;
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("channel") = QvVariant(uint32_t{0});
  payload.Member("path") = QvVariant::FromCString(path.c_str());
  rig.Post(kQvEventLoadIRFile, payload);
  rig.Step();
  EXPECT_TRUE(rig.Bridge().LoadedIRFiles().empty());
  const auto status = StatusEvents();
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(std::string(status[0].payload.MemberConst("text").GetString().CStr()),
            std::string("Failed to load IR: ") + c.shown);
  EXPECT_EQ(status[0].payload.MemberConst("error").ToInt32(), -417);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerBadPath,
                         ::testing::Values(BadPath{"/etc/impulse.wav", "impulse"},
                                           BadPath{"../outside.wav", "outside"},
                                           BadPath{"sub/../../outside.wav", "outside"}));

// Each path begins with an empty prefix, so an empty folder needs a refusal of its own; otherwise
// "/a.wav" would pass as a file inside it.
TEST_F(MixerPage, AnEmptyFolderPreferenceRefusesEveryPath) {
  SetIRFolder("");
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("channel") = QvVariant(uint32_t{0});
  payload.Member("path") = QvVariant::FromCString("/a.wav");
  rig.Post(kQvEventLoadIRFile, payload);
  rig.Step();
  EXPECT_TRUE(rig.Bridge().LoadedIRFiles().empty());
  ASSERT_EQ(StatusEvents().size(), 1u);
  EXPECT_EQ(StatusEvents()[0].payload.MemberConst("error").ToInt32(), -417);
}

TEST_F(MixerPage, ARefusedLoadIsReportedWithTheProcessorsCodeAndTheSelectionFollowsTheRecord) {
  SetRecord(0, "b.wav", 0);
  // The bridge now answers loads with -2, while the record set above keeps naming b.wav.
  rig.Bridge().SetIRLoadAnswer(-2);
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("channel") = QvVariant(uint32_t{0});
  payload.Member("path") = QvVariant::FromCString((irs + "/a.wav").c_str());
  rig.Post(kQvEventLoadIRFile, payload);
  rig.Step();
  ASSERT_EQ(StatusEvents().size(), 1u);
  EXPECT_EQ(StatusEvents()[0].payload.MemberConst("error").ToInt32(), -2);
  // The request was for "a", but the tree selects what the record names, so a refused load leaves
  // the selection on "b".
  EXPECT_EQ(Tree()->GetSelectedItem(), ItemNamed("b"));
}

// The files in id order: what stepping visits.
std::vector<ZqTreeWidget::TREEITEM*> Files(ZqTreeWidget* tree) {
  std::vector<ZqTreeWidget::TREEITEM*> files;
  for (int32_t id = 0; id < tree->GetItemCount(); ++id) {
    ZqTreeWidget::TREEITEM* item = tree->FindItemById(id);
    // Folder items carry the disabled flag and files have flags of 0, so this keeps the files
    // only.
    if (!(item->flags & ZqTreeWidget::kItemDisabled)) files.push_back(item);
  }
  return files;
}

TEST_F(MixerPage, SteppingSkipsFoldersAndWrapsAtBothEnds) {
  SetSource(0, 1);
  const auto files = Files(Tree());
  // With three files the first, second and last are different items, so a wrap cannot be mistaken
  // for a plain step.
  ASSERT_GE(files.size(), 3u);
  // Without a selection the step starts from item 0 (a folder).
  rig.Click("NMIC");
  EXPECT_EQ(Tree()->GetSelectedItem(), files.front());
  rig.Click("NMIC");
  EXPECT_EQ(Tree()->GetSelectedItem(), files[1]);
  // True steps back: from files[1] the first call reaches files[0] and the second wraps to the
  // last file. The forward step below then wraps to the front again.
  Picker(0)->StepSelection(true);
  Picker(0)->StepSelection(true);
  rig.Step();
  EXPECT_EQ(Tree()->GetSelectedItem(), files.back());
  Picker(0)->StepSelection(false);
  rig.Step();
  EXPECT_EQ(Tree()->GetSelectedItem(), files.front());
  // Each step chose its file (event 10).
  EXPECT_EQ(rig.EventsOf(kQvEventLoadIRFile).size(), 5u);
}

class MixerFoldersOnly : public MixerPage {
 protected:
  // SetUp calls this before it sets the folder preference, so the scan finds three folders and no
  // file.
  void MakeFolder() override {
    for (const char* dir : {"one/two", "three"}) fs::create_directories(irs + "/" + dir);
  }
};

// A search that went on until it met a file would circle forever here; in both directions it has
// to end after finding none.
TEST_F(MixerFoldersOnly, SteppingFindsNothingAndLeavesTheSelection) {
  ASSERT_EQ(Picker(0)->GetItemCount(), 3u);
  Picker(0)->StepSelection(false);
  Picker(0)->StepSelection(true);
  EXPECT_EQ(Tree()->GetSelectedItem(), nullptr);
  rig.Step();
  EXPECT_TRUE(rig.EventsOf(kQvEventLoadIRFile).empty());
}

}  // namespace
