/*
 * Checks the XML reader and writer of QvXmlNode, mostly against exact strings: text goes in
 * through ParseBuffer, the tree is inspected, and WriteToBuffer turns a tree back into text.
 * Parsed owns a parsed tree for the length of a test, while trees made with Create are deleted by
 * hand. One test installs a libxml error handler, which is library state outside the trees, and
 * takes it out again before it ends.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/qv_xml_node.h"
#include "foundation/qv_xml_text.h"

namespace {

QvBuffer Bytes(const std::string& text) {
  QvBuffer buffer;
  buffer.Append(text.data(), text.size());
  return buffer;
}

// The parsed tree, owned; null when the text does not parse.
struct Parsed {
  // root is already null when this body runs and stays null after a failed parse, so the
  // destructor can delete it in either case.
  explicit Parsed(const std::string& text) { ok = QvXmlNode::ParseBuffer(Bytes(text), &root); }
  ~Parsed() { delete root; }
  // A copy would delete the same root a second time.
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;
  QvXmlNode* root = nullptr;
  bool ok = false;
};

std::string Written(const QvXmlNode& node) {
  QvBuffer text;
  // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and does not compile
  // in a function that returns a string.
  EXPECT_TRUE(node.WriteToBuffer(text));
  return std::string(reinterpret_cast<const char*>(text.GetBlock()), text.GetLength());
}

TEST(QvXmlText, TheRootIsTheFirstElementAfterCommentsAndInstructions) {
  Parsed doc("<?xml version=\"1.0\"?>\n<!-- skin -->\n<?layout v2?>\n<panel id=\"main\"><button/></panel>");
  ASSERT_TRUE(doc.ok);
  EXPECT_STREQ(doc.root->name.CStr(), "panel");
  EXPECT_EQ(doc.root->parent, nullptr);
  EXPECT_STREQ(doc.root->GetAttribute("id").CStr(), "main");
  ASSERT_EQ(doc.root->GetChildCount(), 1u);
  EXPECT_STREQ(doc.root->GetChild(0)->name.CStr(), "button");
  EXPECT_EQ(doc.root->GetChild(0)->parent, doc.root);
}

TEST(QvXmlText, TextIsTrimmedAndPiecesJoinWithoutASeparator) {
  Parsed doc("<r>\n  <a>  a  </a>\n  <b>\tone <i>x</i> two\n</b><!-- c -->\n</r>");
  ASSERT_TRUE(doc.ok);
  EXPECT_TRUE(doc.root->text.IsEmpty());  // whitespace between children adds nothing
  EXPECT_STREQ(doc.root->GetChild(0)->text.CStr(), "a");
  // Each piece is trimmed before joining: "\tone " gives "one" and " two\n" gives "two". The "x"
  // belongs to the child i, not to this text.
  EXPECT_STREQ(doc.root->GetChild(1)->text.CStr(), "onetwo");
  EXPECT_FALSE(doc.root->GetChild(1)->textIsCData);
}

TEST(QvXmlText, EscapesAndReferencesBecomeTheirCharacters) {
  Parsed doc("<r v=\"a&amp;b&quot;&#x41;\">&lt;&#233;&gt;</r>");
  ASSERT_TRUE(doc.ok);
  EXPECT_STREQ(doc.root->GetAttribute("v").CStr(), "a&b\"A");
  // &#233; is U+00E9, which is the two bytes C3 A9 in UTF-8.
  EXPECT_STREQ(doc.root->text.CStr(), "<\xc3\xa9>");
}

TEST(QvXmlText, AttributesWithAnEmptyValueAreSkipped) {
  Parsed doc("<r a=\"\" b=\"1\"/>");
  ASSERT_TRUE(doc.ok);
  QvArray<QvString> names;
  doc.root->GetAttributeNames(names);
  ASSERT_EQ(names.GetCount(), 1u);
  EXPECT_STREQ(names[0].CStr(), "b");
}

TEST(QvXmlText, CDataRoundTrips) {
  Parsed doc("<r><![CDATA[ <b>bold</b> & more ]]></r>");
  ASSERT_TRUE(doc.ok);
  EXPECT_TRUE(doc.root->textIsCData);
  // CDATA is trimmed like other text, so the blanks just inside the section are lost and the
  // written form below lacks them.
  EXPECT_STREQ(doc.root->text.CStr(), "<b>bold</b> & more");
  EXPECT_EQ(Written(*doc.root), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><![CDATA[<b>bold</b> & more]]></r>\n");
}

TEST(QvXmlText, CDataHoldingItsOwnEndIsSplitAndReadsBackWhole) {
  QvXmlNode* node = QvXmlNode::Create("r");
  // A CDATA section cannot contain "]]>", so the writer closes it after "]]" and opens a new one
  // before ">". Two such ends give three sections, "a]]", ">b]]" and ">", which the reader joins
  // again without a separator.
  node->text = "a]]>b]]>";
  node->textIsCData = true;
  const std::string text = Written(*node);
  EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]></r>\n");
  Parsed back(text);
  ASSERT_TRUE(back.ok);
  EXPECT_STREQ(back.root->text.CStr(), "a]]>b]]>");
  EXPECT_TRUE(back.root->textIsCData);
  delete node;
}

TEST(QvXmlText, ControlCharactersXmlCannotHoldAreLeftOut) {
  QvXmlNode* node = QvXmlNode::Create("r");
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  node->text = "a\x01" "b\tc";
  node->SetAttribute("v", "x\x1fy\nz");
  const std::string text = Written(*node);
  // The newline in the attribute becomes &#10; because an XML parser turns a raw one into a space.
  // The tab in the text can stay as it is.
  EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r v=\"xy&#10;z\">ab\tc</r>\n");
  Parsed back(text);
  ASSERT_TRUE(back.ok);
  EXPECT_STREQ(back.root->GetAttribute("v").CStr(), "xy\nz");
  delete node;
}

TEST(QvXmlText, AttributesAreWrittenInNameOrder) {
  QvXmlNode* node = QvXmlNode::Create("r");
  node->SetAttribute("b", "2");
  node->SetAttribute("a", "1 & \"one\"");
  EXPECT_EQ(Written(*node), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1 &amp; &quot;one&quot;\" b=\"2\"/>\n");
  delete node;
}

TEST(QvXmlText, TextWithChildrenSitsBetweenNewlinesBeforeThem) {
  QvXmlNode* node = QvXmlNode::Create("r");
  node->text = "x < y";
  QvXmlNode* child = node->AddChild("c");
  child->text = "inner";
  child->AddChild("d");
  node->AddChild("e");
  // Children are indented by two spaces per level, but text is not. The newlines added around the
  // text vanish on reading, since pieces are trimmed.
  EXPECT_EQ(Written(*node),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<r>\n"
            "x &lt; y\n"
            "  <c>\n"
            "inner\n"
            "    <d/>\n"
            "  </c>\n"
            "  <e/>\n"
            "</r>\n");
  delete node;
}

TEST(QvXmlText, WritingReplacesAnUnlockedBufferAndLeavesALockedOne) {
  QvXmlNode* node = QvXmlNode::Create("r");
  QvBuffer text;
  text.Append("old", 3);
  ASSERT_TRUE(node->WriteToBuffer(text));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.GetBlock()), text.GetLength()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n");
  QvBuffer locked;
  locked.Append("old", 3);
  locked.LockData();
  // Success does not mean the buffer changed: a locked one keeps its old bytes and the call still
  // returns true.
  EXPECT_TRUE(node->WriteToBuffer(locked));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(locked.GetBlock()), locked.GetLength()), "old");
  delete node;
}

TEST(QvXmlText, TextThatIsNotADocumentFails) {
  const char* cases[] = {"", "just text", "<r>", "<r></s>", "<!-- only a comment -->", "<a/><b/>",
                         "<r a=\"1\" a=\"2\"/>", "<r>&undefined;</r>"};
  for (const char* text : cases) {
    // A junk pointer that is not null shows that a failed parse itself sets root to null. It must
    // never be dereferenced or deleted.
    QvXmlNode* root = reinterpret_cast<QvXmlNode*>(0x1);
    EXPECT_FALSE(QvXmlNode::ParseBuffer(Bytes(text), &root)) << text;
    EXPECT_EQ(root, nullptr) << text;
  }
}

int sentinelCalls = 0;
// libxml is a C library, so its callback is given C linkage.
extern "C" void Sentinel(void*, xmlErrorPtr) {
  ++sentinelCalls;
}

TEST(QvXmlText, AFailedParseLeavesTheCallersErrorHandlerInPlace) {
  int context = 0;
  xmlSetStructuredErrorFunc(&context, Sentinel);
  sentinelCalls = 0;
  QvXmlNode* root = nullptr;
  EXPECT_FALSE(QvXmlNode::ParseBuffer(Bytes("<r><unclosed></r>"), &root));
  EXPECT_EQ(sentinelCalls, 0);  // our record took the errors
  // ParseBuffer uses its own handler during the parse, then puts back both the function and its
  // context.
  EXPECT_EQ(xmlStructuredError, &Sentinel);
  EXPECT_EQ(xmlStructuredErrorContext, &context);
  // Repeats the check with no handler set, and leaves none behind for later tests.
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  EXPECT_FALSE(QvXmlNode::ParseBuffer(Bytes("<r>"), &root));
  EXPECT_EQ(xmlStructuredError, nullptr);
  EXPECT_EQ(xmlStructuredErrorContext, nullptr);
}

TEST(QvXmlText, TheErrorRecordTakesLineAndACutMessage) {
  QvXmlErrorRecord record;
  std::string longMessage(400, 'm');
  xmlError error = {};
  error.line = 7;
  error.message = longMessage.data();
  QvXmlErrorHandler(&record, &error);
  EXPECT_EQ(record.line, 7);
  // The 400 characters are cut to 255 and still end in a zero, where the string built here stops.
  EXPECT_EQ(std::string(record.message), std::string(255, 'm'));
}

TEST(QvXmlText, EntitiesAreNeverExpanded) {
  // The file must really exist with known content; otherwise a missing "SECRET" would prove
  // nothing.
  const std::filesystem::path secret = std::filesystem::temp_directory_path() / "qv_xml_secret.txt";
  {
    std::FILE* f = std::fopen(secret.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("SECRET", f);
    std::fclose(f);
  }
  const std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY ext SYSTEM \"file://" + secret.string() +
                           "\">\n<!ENTITY in \"inner\">\n]>\n<r a=\"1\">before &ext; &in; after</r>";
  Parsed doc(text);
  // Removed before the ASSERT, which would otherwise leave the file behind when it fails.
  std::filesystem::remove(secret);
  ASSERT_TRUE(doc.ok);
  // References to declared entities, external or internal, add no text, and the pieces around them
  // are trimmed and joined. An undeclared one, as in the failing cases above, makes the parse fail
  // instead.
  EXPECT_STREQ(doc.root->text.CStr(), "beforeafter");
  EXPECT_EQ(std::string(doc.root->text.CStr()).find("SECRET"), std::string::npos);
}

TEST(QvXmlText, AWrittenTreeReadsBackTheSame) {
  Parsed doc("<skin v=\"2\"><row h=\"10\" w=\"\xc3\xa9\">label<knob id=\"gain\"/><knob id=\"tone\">t</knob></row><![CDATA[c]]></skin>");
  ASSERT_TRUE(doc.ok);
  const std::string first = Written(*doc.root);
  Parsed back(first);
  ASSERT_TRUE(back.ok);
  // Compares two written forms, not the source, because the writer adds a declaration and its own
  // line breaks.
  EXPECT_EQ(Written(*back.root), first);
  EXPECT_STREQ(back.root->GetChild(0)->text.CStr(), "label");
  EXPECT_STREQ(back.root->GetChild(0)->GetChild(1)->text.CStr(), "t");
  EXPECT_TRUE(back.root->textIsCData);
}

}  // namespace
