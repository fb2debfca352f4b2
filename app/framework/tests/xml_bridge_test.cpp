// The XML bridge the skin engine reads panels through, and panel loading by
// name through the factory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/framework/qv_xml_bridge.h"
#include "app/framework/testing/test_skin_loader.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"

namespace {

// Builds, saves and reads back node trees through the bridge, then loads panel files through a
// factory that records its create calls. The tests work in a temporary folder of their own, which
// is removed with its content afterwards. Trees made or loaded here belong to the test, which
// frees them by deleting the root. The codes met along the way are 0 for success, -100 for a file
// that cannot be read, -101 for one without a usable root element and -2 for bad arguments.
class XmlBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the six X, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/qvbridge-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Makes the folders on the way, so a name such as "skin/x.xml" works at once. The stream is
  // closed within its statement, so the text is on file when the path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = folder_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    return path;
  }

  std::string folder_;
  QvXmlBridge bridge_;
};

TEST_F(XmlBridgeTest, AttributesAndTextsAreCutToTheBuffer) {
  ZqS_XMLNode* node = bridge_.CreateNode("knob");
  const std::string forty(40, 'v');
  bridge_.SetAttribute(node, "label", forty.c_str());
  char buffer[32];
  // Filled with other characters so that a missing terminator would show in the length checked
  // below.
  std::memset(buffer, 'x', sizeof buffer);
  bridge_.GetAttribute(node, "label", buffer, sizeof buffer);
  // Of the 40 characters 31 fit, as the last of the 32 bytes is kept for the terminator.
  EXPECT_EQ(std::strlen(buffer), 31u);
  EXPECT_EQ(std::string(buffer), forty.substr(0, 31));
  // The size is that of the uncut value with its terminator, 40 + 1, so a caller can ask first and
  // then allocate.
  EXPECT_EQ(bridge_.GetAttributeSize(node, "label"), 41);

  bridge_.GetAttribute(node, "missing", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
  // A missing attribute reads as an empty string, which still needs one byte.
  EXPECT_EQ(bridge_.GetAttributeSize(node, "missing"), 1);

  bridge_.SetNodeText(node, "hello world");
  char small[6];
  bridge_.GetNodeText(node, small, sizeof small);
  EXPECT_STREQ(small, "hello");
  EXPECT_EQ(bridge_.GetNodeTextSize(node), 12);
  bridge_.DeleteNode(node);
}

TEST_F(XmlBridgeTest, NullHandlesAnswerEmpty) {
  // The old content shows whether a call really empties the buffer or just leaves it alone.
  char buffer[8] = "junk";
  EXPECT_STREQ(bridge_.GetNodeName(nullptr), "");
  EXPECT_EQ(bridge_.GetNodeTextSize(nullptr), 1);
  bridge_.GetNodeText(nullptr, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "junk");
  bridge_.GetAttribute(nullptr, "id", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(bridge_.GetAttributeSize(nullptr, "id"), 1);
  EXPECT_EQ(bridge_.GetParent(nullptr), nullptr);
  EXPECT_EQ(bridge_.GetChildCount(nullptr), 0);
  EXPECT_EQ(bridge_.GetChild(nullptr, 0), nullptr);
  EXPECT_EQ(bridge_.AddChild(nullptr, "x", nullptr), nullptr);
  EXPECT_EQ(bridge_.CreateNode(nullptr), nullptr);
  EXPECT_EQ(bridge_.CreateNode(""), nullptr);
  // These three return nothing; they pass by coming back from a null node.
  bridge_.SetNodeText(nullptr, "t");
  bridge_.SetAttribute(nullptr, "a", "b");
  bridge_.DeleteNode(nullptr);
  EXPECT_EQ(bridge_.SaveFile((folder_ + "/null.xml").c_str(), nullptr), QvXmlBridge::kUnwritable);
}

struct LoadCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  const char* text;  // null: no file
  int32_t result;
};

class XmlBridgeLoad : public XmlBridgeTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(XmlBridgeLoad, LoadFileCodes) {
  const LoadCase& c = GetParam();
  const std::string path = c.text ? Write("panel.xml", c.text) : folder_ + "/absent.xml";
  ZqS_XMLNode* root = reinterpret_cast<ZqS_XMLNode*>(&root);  // must be cleared
  EXPECT_EQ(bridge_.LoadFile(path.c_str(), &root), c.result);
  if (c.result != 0) {
    EXPECT_EQ(root, nullptr);
  } else {
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(bridge_.GetNodeName(root), "skin");
    bridge_.DeleteNode(root);
  }
}

// A lone comment, broken markup and an empty file share -101, since none of them yields a root
// element. A file that is not there has its own code.
INSTANTIATE_TEST_SUITE_P(Files, XmlBridgeLoad,
                         ::testing::Values(LoadCase{"Element", "<skin><panl id=\"main\"/></skin>", 0},
                                           LoadCase{"CommentOnly", "<!-- only a comment -->", -101},
                                           LoadCase{"NotXml", "<skin><unclosed></skin>", -101},
                                           LoadCase{"Empty", "", -101},
                                           LoadCase{"Missing", nullptr, -100}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(XmlBridgeTest, DeleteNodeLeavesAParentedChildAlone) {
  ZqS_XMLNode* root = bridge_.CreateNode("skin");
  ZqS_XMLNode* child = bridge_.AddChild(root, "panl", "text");
  ASSERT_NE(child, nullptr);
  // Does nothing, because the child still belongs to a parent; the checks below find it in its old
  // place.
  bridge_.DeleteNode(child);
  EXPECT_EQ(bridge_.GetChildCount(root), 1);
  EXPECT_EQ(bridge_.GetChild(root, 0), child);
  EXPECT_EQ(bridge_.GetParent(child), root);
  // An index outside the range gives null on both sides, past the last child and below 0.
  EXPECT_EQ(bridge_.GetChild(root, 1), nullptr);
  EXPECT_EQ(bridge_.GetChild(root, -1), nullptr);
  bridge_.DeleteNode(root);  // with its subtree (ASan sees any leak)
}

TEST_F(XmlBridgeTest, MarkupCharactersAndNonAsciiRoundTrip) {
  const char* tricky = "a < b & c > d \"q\" 'x' Grüße ✓";
  ZqS_XMLNode* root = bridge_.CreateNode("skin");
  ZqS_XMLNode* text = bridge_.AddChild(root, "text", tricky);
  // The same string goes in as text and as an attribute, because quotes matter only inside an
  // attribute.
  bridge_.SetAttribute(text, "label", tricky);
  const std::string path = folder_ + "/round.xml";
  ASSERT_EQ(bridge_.SaveFile(path.c_str(), root), 0);
  bridge_.DeleteNode(root);

  ZqS_XMLNode* loaded = nullptr;
  ASSERT_EQ(bridge_.LoadFile(path.c_str(), &loaded), 0);
  ZqS_XMLNode* back = bridge_.GetChild(loaded, 0);
  // The size includes the terminator, so the string has room for it. The comparison uses c_str()
  // because size() would count that zero too.
  std::string value(static_cast<size_t>(bridge_.GetAttributeSize(back, "label")), '\0');
  bridge_.GetAttribute(back, "label", value.data(), value.size());
  EXPECT_STREQ(value.c_str(), tricky);
  std::string body(static_cast<size_t>(bridge_.GetNodeTextSize(back)), '\0');
  bridge_.GetNodeText(back, body.data(), body.size());
  EXPECT_STREQ(body.c_str(), tricky);
  bridge_.DeleteNode(loaded);
}

TEST_F(XmlBridgeTest, SaveFileIntoAMissingFolderIsRefused) {
  ZqS_XMLNode* root = bridge_.CreateNode("skin");
  // A file that cannot be opened for writing gives kUnreadable, while a null root gives
  // kUnwritable, so the two names do not follow the direction of the access.
  EXPECT_EQ(bridge_.SaveFile((folder_ + "/no/such/folder/x.xml").c_str(), root), QvXmlBridge::kUnreadable);
  bridge_.DeleteNode(root);
}

class FactoryTest : public XmlBridgeTest {};

TEST_F(FactoryTest, ARecordingFactorySeesElementAndParentIds) {
  Write("skin/x.xml",
        "<skin><panl id=\"main\"><knob id=\"gain\"/><rdio id=\"tabs\"><rdbt id=\"tab1\"/></rdio></panl>"
        "<text id=\"note\"/></skin>");
  QvRecordingFactory factory((folder_ + "/skin").c_str());
  ZqPanelWidget parent(1);
  // Starts as 1 so that the 0 checked below must have been written by LoadPanel.
  int32_t error = 1;
  ZqWidget* first = factory.LoadPanel("x.xml", &parent, &error);
  EXPECT_EQ(error, 0);
  ASSERT_NE(first, nullptr);
  // LoadPanel returns the first widget at the top level, although two of them, "main" and "note",
  // were hung into the parent.
  EXPECT_EQ(first->GetId(), QvTestFourCC("main"));
  EXPECT_EQ(parent.GetChildCount(), 2);
  const int32_t main = QvTestFourCC("main"), tabs = QvTestFourCC("tabs");
  // Calls come in document order, a parent before its children. With this loader the top level is
  // reported under 0, not under the id 1 of the widget passed in.
  EXPECT_EQ(factory.calls, (std::vector<std::pair<int32_t, int32_t>>{{main, 0},
                                                                     {QvTestFourCC("gain"), main},
                                                                     {tabs, main},
                                                                     {QvTestFourCC("tab1"), tabs},
                                                                     {QvTestFourCC("note"), 0}}));
  EXPECT_EQ(factory.kinds, (std::vector<std::string>{"panl", "knob", "rdio", "rdbt", "text"}));
}

struct FolderCase {
  const char* name;
  const char* folderSuffix;
  const char* panel;
  int32_t error;
};

class FactoryPaths : public FactoryTest, public ::testing::WithParamInterface<FolderCase> {};

// A global, because the loader is set as a plain function pointer and has nowhere to keep a count.
// The test resets it before its load.
int32_t gLoads = 0;
int32_t CountingLoader(IZqS_XMLEngine* engine, const char* path, ZqS_WidgetCreateDelegate* delegate, ZqWidget* parent,
                       bool broadcast, ZqWidget** first) {
  ++gLoads;
  return QvTestLoadSkin(engine, path, delegate, parent, broadcast, first);
}

TEST_P(FactoryPaths, PanelNamesJoinTheSkinFolderAndNeverLeaveIt) {
  const FolderCase& c = GetParam();
  Write("skin/x.xml", "<skin><panl id=\"main\"/></skin>");
  // A decoy one level above the skin folder: if "../x.xml" were followed, the load would succeed
  // instead of giving -2.
  Write("x.xml", "<skin><panl id=\"evil\"/></skin>");
  QvRecordingFactory factory((folder_ + c.folderSuffix).c_str());
  factory.SetSkinLoader(&CountingLoader);
  gLoads = 0;
  int32_t error = 1;
  ZqWidget* widget = factory.LoadPanel(c.panel, nullptr, &error);
  EXPECT_EQ(error, c.error);
  if (c.error == 0) {
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetId(), QvTestFourCC("main"));
    EXPECT_EQ(gLoads, 1);
    // No parent was passed, so nothing else deletes the widget.
    delete widget;
  } else {
    EXPECT_EQ(widget, nullptr);
  }
  // A bad name is refused before the loader is called. The missing file's -100 is not held to
  // that.
  if (c.error == -2) {
    EXPECT_EQ(gLoads, 0);  // nothing read
  }
}

// Any separator in the name is refused, even in "sub/x.xml", which would stay below the folder.
// The folder itself may end in one.
INSTANTIATE_TEST_SUITE_P(Names, FactoryPaths,
                         ::testing::Values(FolderCase{"Folder", "/skin", "x.xml", 0},
                                           FolderCase{"FolderWithSeparator", "/skin/", "x.xml", 0},
                                           FolderCase{"Missing", "/skin", "y.xml", -100},
                                           FolderCase{"UpAndOut", "/skin", "../x.xml", -2},
                                           FolderCase{"Dot", "/skin", ".", -2},
                                           FolderCase{"DotDot", "/skin", "..", -2},
                                           FolderCase{"SubFolder", "/skin", "sub/x.xml", -2},
                                           FolderCase{"Backslash", "/skin", "..\\x.xml", -2},
                                           FolderCase{"Empty", "/skin", "", -2}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST_F(FactoryTest, WithoutAStandInPanelsGoThroughTheSkinEngine) {
  Write("skin/x.xml",
        "<zq><panel_widget id=\"main\" width=\"40\"><knob_widget id=\"gain\"/></panel_widget>"
        "<text_widget id=\"note\"/></zq>");
  QvRecordingFactory factory((folder_ + "/skin").c_str(), false);
  ZqPanelWidget parent(7);
  int32_t error = 1;
  ZqWidget* first = factory.LoadPanel("x.xml", &parent, &error);
  EXPECT_EQ(error, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetBounds().Width(), 40);
  ASSERT_EQ(first->GetChildCount(), 1);
  EXPECT_EQ(first->GetChild(0)->GetType(), kZqTypeKnob);
  EXPECT_EQ(parent.GetChildCount(), 2);
  const int32_t main = QvTestFourCC("main");
  EXPECT_EQ(factory.kinds, (std::vector<std::string>{"panl", "knob", "text"}));
  EXPECT_EQ(factory.calls, (std::vector<std::pair<int32_t, int32_t>>{
                               {main, 7}, {QvTestFourCC("gain"), main}, {QvTestFourCC("note"), 7}}));
  // The bridge's own codes come back as they are.
  EXPECT_EQ(factory.LoadPanel("y.xml", &parent, &error), nullptr);
  EXPECT_EQ(error, QvXmlBridge::kUnreadable);
}

TEST_F(FactoryTest, NoLoaderAndNullNameGiveBadArguments) {
  // The file exists, so the refusals below can come only from the null name and from the loader
  // taken away.
  Write("skin/x.xml", "<skin><panl id=\"main\"/></skin>");
  QvRecordingFactory factory((folder_ + "/skin").c_str());
  int32_t error = 0;
  EXPECT_EQ(factory.LoadPanel(nullptr, nullptr, &error), nullptr);
  EXPECT_EQ(error, -2);
  factory.SetSkinLoader(nullptr);
  EXPECT_EQ(factory.LoadPanel("x.xml", nullptr, &error), nullptr);
  EXPECT_EQ(error, -2);
}

}  // namespace
