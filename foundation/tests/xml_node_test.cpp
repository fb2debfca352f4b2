/*
 * Builds QvXmlNode trees by hand, without parsing any text, and checks lookup, ordering and
 * freeing. A test deletes only the root it made, and that delete takes the whole subtree along, so
 * children are never deleted separately. Empty names and values are refused quietly, as a null
 * node or an unchanged attribute list. A counting subclass replaces plain nodes where the number
 * of destructor calls matters.
 */
#include "foundation/qv_xml_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its instances, so a test can see that a tree freed every node once.
class CountedNode : public QvXmlNode {
 public:
  explicit CountedNode(const QvString& name, QvXmlNode* parent) : QvXmlNode(name, parent) { ++live; }
  // Children are deleted through QvXmlNode pointers, so the count falls only because the base
  // destructor is virtual.
  ~CountedNode() override { --live; }
  static int live;
};
int CountedNode::live = 0;

TEST(QvXmlNode, EmptyNamesMakeNoNodes) {
  EXPECT_EQ(QvXmlNode::Create(QvString()), nullptr);
  EXPECT_EQ(QvXmlNode::Create(QvString("")), nullptr);
  QvXmlNode* root = QvXmlNode::Create(QvString("panel"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parent, nullptr);
  EXPECT_EQ(root->children.GetCapacity(), 8u);
  EXPECT_TRUE(root->text.IsNull());
  EXPECT_FALSE(root->textIsCData);
  EXPECT_EQ(root->AddChild(QvString("")), nullptr);
  EXPECT_EQ(root->GetChildCount(), 0u);
  delete root;
}

TEST(QvXmlNode, ChildrenKeepDocumentOrderAndTheirParent) {
  QvXmlNode* root = QvXmlNode::Create(QvString("root"));
  for (int i = 0; i < 12; ++i) {  // past the first 8 slots
    QvXmlNode* child = root->AddChild(QvString(std::to_string(i).c_str()));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parent, root);
  }
  EXPECT_EQ(root->GetChildCount(), 12u);
  for (uint32_t i = 0; i < 12; ++i) EXPECT_STREQ(root->GetChild(i)->name.CStr(), std::to_string(i).c_str());
  EXPECT_EQ(root->GetChild(12), nullptr);
  // The index is unsigned, so a caller's -1 arrives as this value and must give null too.
  EXPECT_EQ(root->GetChild(UINT32_MAX), nullptr);
  delete root;
}

TEST(QvXmlNode, AttributesInKeyOrderWithoutEmptyValues) {
  QvXmlNode node(QvString("knob"), nullptr);
  node.SetAttribute(QvString("z"), QvString("last"));
  node.SetAttribute(QvString("a"), QvString("first"));
  node.SetAttribute(QvString("m"), QvString("middle"));
  QvArray<QvString> names;
  // GetAttributeNames replaces what the array held: the count below is 3, not 4.
  names.Append(QvString("stale"));
  node.GetAttributeNames(names);
  ASSERT_EQ(names.GetCount(), 3u);
  EXPECT_STREQ(names[0].CStr(), "a");
  EXPECT_STREQ(names[1].CStr(), "m");
  EXPECT_STREQ(names[2].CStr(), "z");

  node.SetAttribute(QvString("m"), QvString(""));  // ignored
  node.SetAttribute(QvString(""), QvString("x"));  // ignored
  EXPECT_STREQ(node.GetAttribute(QvString("m")).CStr(), "middle");
  QvString value("replaced");
  node.SetAttribute(QvString("m"), value);
  // The attribute keeps the caller's string block instead of copying its characters.
  EXPECT_TRUE(node.GetAttribute(QvString("m")).SharesBlockWith(value));

  const QvString missing = node.GetAttribute(QvString("missing"));
  EXPECT_STREQ(missing.CStr(), "");
  // A missing attribute reads as an empty string that is not null, unlike the text of a new node,
  // which is null.
  EXPECT_FALSE(missing.IsNull());
  EXPECT_EQ(node.attributes.GetCount(), 3u);                  // the lookup inserted nothing
  EXPECT_STREQ(node.GetAttribute(QvString("A")).CStr(), "");  // names are case-sensitive
}

// Three levels, freed from the root: every node goes exactly once (the
// counter), and LeakSanitizer sees names, texts and attributes go too.
TEST(QvXmlNode, DeletingARootFreesAThreeLevelTreeOnce) {
  CountedNode::live = 0;
  CountedNode* root = new CountedNode(QvString("skin"), nullptr);
  for (int i = 0; i < 3; ++i) {
    CountedNode* child = new CountedNode(QvString("panel"), root);
    // The constructor takes the parent, but the test puts the node into children itself. AddChild
    // would make a plain QvXmlNode, which the counter cannot see.
    ASSERT_TRUE(root->children.Append(child));
    child->SetAttribute(QvString("id"), QvString(std::to_string(i).c_str()));
    for (int j = 0; j < 4; ++j) {
      CountedNode* grandchild = new CountedNode(QvString("widget"), child);
      ASSERT_TRUE(child->children.Append(grandchild));
      grandchild->text = QvString("label text");
      grandchild->textIsCData = j % 2 == 0;
      // Nodes made through AddChild hang below as plain nodes.
      grandchild->AddChild(QvString("leaf"))->SetAttribute(QvString("k"), QvString("v"));
    }
  }
  // One root, 3 panels and 3 * 4 widgets make 16; the 12 leaves are plain nodes and stay
  // uncounted.
  EXPECT_EQ(CountedNode::live, 1 + 3 + 12);
  EXPECT_EQ(root->GetChild(2)->GetChild(3)->parent, root->GetChild(2));
  delete root;
  EXPECT_EQ(CountedNode::live, 0);

  QvXmlNode* plain = QvXmlNode::Create(QvString("a"));
  plain->AddChild(QvString("b"))->AddChild(QvString("c"))->text = QvString("deep");
  delete plain;
}

}  // namespace
