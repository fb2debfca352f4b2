/*
 * Drives the JSON parser and the styled writer over variant trees, first each on its own and then
 * as a round trip. Text goes through a byte buffer into the parser, and the resulting variant is
 * checked for type, value and member count. In the other direction, variants are built by hand and
 * the written text is compared character by character, so a change of spacing, number format or
 * key order shows up here. The small helpers convert between strings, buffers and variants and
 * compare whole trees.
 */
#include "foundation/qv_json.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The length comes from size(), so NUL bytes inside the text are passed on and the terminating one
// is not.
QvBuffer Bytes(const std::string& text) {
  QvBuffer buffer;
  buffer.Append(text.data(), text.size());
  return buffer;
}

std::string Styled(const QvVariant& value) {
  QvBuffer text;
  // A failed write is recorded without ending the test, and whatever the buffer holds is still
  // returned for the comparison that follows.
  EXPECT_TRUE(QvJson::WriteStyled(value, text));
  return std::string(reinterpret_cast<const char*>(text.GetBlock()), text.GetLength());
}

QvVariant Text(const char* text) {
  return QvVariant::FromCString(text);
}

// Deep equality: same types, same scalars, same members and elements.
bool SameTree(const QvVariant& a, const QvVariant& b) {
  // Equal counts are settled here so that the loops below can walk b by the positions of a without
  // running past its end.
  if (a.GetType() != b.GetType() || a.GetCount() != b.GetCount()) return false;
  if (a.GetType() == kQvVariantArray) {
    for (uint32_t i = 0; i < a.GetCount(); ++i) {
      if (!SameTree(a.ElementAtConst(i), b.ElementAtConst(i))) return false;
    }
    return true;
  }
  if (a.GetType() == kQvVariantDictionary) {
    const QvVariantDictionary* x = a.GetDictionary();
    const QvVariantDictionary* y = b.GetDictionary();
    // Both dictionaries are walked in step and only m is tested for the end. Members are compared
    // position by position, so two dictionaries that listed the same keys in different orders
    // would count as different.
    for (auto *m = x->First(), *n = y->First(); m != nullptr; m = x->Next(m), n = y->Next(n)) {
      if (m->key.Compare(n->key) != 0 || !SameTree(m->value, n->value)) return false;
    }
    return true;
  }
  return a.Compare(b) == 0;
}

bool ParseText(const std::string& text, QvVariant& out) {
  return QvJson::Parse(Bytes(text), out);
}

// The cases sit on the edges of the ranges. 2147483647 is the last Int32, one more moves to
// UInt32, and 4294967296 no longer fits there and becomes a float. Below -2147483648 there is no
// unsigned type to move to, so the float comes at once. Spelling matters too: 1.0 and 1e2 are
// whole numbers but stay floats.
TEST(QvJson, NumbersMapOntoTheNarrowestVariantThatHoldsThem) {
  struct Case {
    const char* text;
    eQvVariantType type;
  } cases[] = {
      {"0", kQvVariantInt32},
      {"-1", kQvVariantInt32},
      {"2147483647", kQvVariantInt32},
      {"-2147483648", kQvVariantInt32},
      {"2147483648", kQvVariantUInt32},
      {"4294967295", kQvVariantUInt32},
      {"4294967296", kQvVariantFloat},
      {"-2147483649", kQvVariantFloat},
      {"18446744073709551616", kQvVariantFloat},
      {"1.0", kQvVariantFloat},
      {"1e2", kQvVariantFloat},
      {"null", kQvVariantEmpty},
      {"true", kQvVariantBool},
      {"\"x\"", kQvVariantString},
      {"[]", kQvVariantArray},
      {"{}", kQvVariantDictionary},
  };
  for (const Case& c : cases) {
    QvVariant out;
    ASSERT_TRUE(ParseText(c.text, out)) << c.text;
    EXPECT_EQ(out.GetType(), c.type) << c.text;
  }
  QvVariant out;
  ASSERT_TRUE(ParseText("2147483648", out));
  EXPECT_EQ(out.ToUInt32(), 2147483648u);
  ASSERT_TRUE(ParseText("4294967296", out));
  // 4294967296 is 2 to the power 32, which a float holds exactly, so the plain equality is sound.
  EXPECT_EQ(out.GetFloat(), 4294967296.0f);
  ASSERT_TRUE(ParseText("-1", out));
  EXPECT_EQ(out.ToInt32(), -1);
}

TEST(QvJson, ObjectsAndArraysKeepTheirMembersAndOrder) {
  QvVariant out;
  ASSERT_TRUE(ParseText("{\"b\": [1, \"two\", null, false], \"a\": {\"x\": 2.5}, \"\\u00e9\": \"\xc3\xa9\"}", out));
  ASSERT_EQ(out.GetType(), kQvVariantDictionary);
  EXPECT_EQ(out.GetCount(), 3u);
  const QvVariant& b = out.MemberConst("b");
  ASSERT_EQ(b.GetCount(), 4u);
  EXPECT_EQ(b.ElementAtConst(0).ToInt32(), 1);
  EXPECT_STREQ(b.ElementAtConst(1).GetString().CStr(), "two");
  EXPECT_EQ(b.ElementAtConst(2).GetType(), kQvVariantEmpty);
  EXPECT_EQ(b.ElementAtConst(3).GetType(), kQvVariantBool);
  EXPECT_EQ(out.MemberConst("a").MemberConst("x").GetFloat(), 2.5f);
  EXPECT_STREQ(out.MemberConst("\xc3\xa9").GetString().CStr(), "\xc3\xa9");
}

TEST(QvJson, CommentsAreAccepted) {
  QvVariant out;
  ASSERT_TRUE(ParseText("// settings\n{ /* one */ \"a\": 1, // trailing\n \"b\": 2 }\n/* end */", out));
  EXPECT_EQ(out.MemberConst("a").ToInt32(), 1);
  EXPECT_EQ(out.MemberConst("b").ToInt32(), 2);
}

TEST(QvJson, AByteOrderMarkIsSkipped) {
  QvVariant out;
  ASSERT_TRUE(ParseText("\xef\xbb\xbf{\"a\": \"b\"}", out));
  EXPECT_STREQ(out.MemberConst("a").GetString().CStr(), "b");
}

TEST(QvJson, TextThatIsNotJsonFailsWithAnEmptyDictionary) {
  const char* cases[] = {"", "{", "{\"a\": }", "nope", "{\"a\": 1} trailing", "[1, 2", "\"unterminated"};
  for (const char* text : cases) {
    // The output starts as the integer 7, so the checks below show that a failed parse replaces
    // the old value and does not merely leave it alone.
    QvVariant out(int32_t{7});
    EXPECT_FALSE(ParseText(text, out)) << text;
    EXPECT_EQ(out.GetType(), kQvVariantDictionary) << text;
    EXPECT_EQ(out.GetCount(), 0u) << text;
  }
}

TEST(QvJson, DeepNestingFailsWithoutThrowing) {
  for (const char* open : {"[", "{\"a\":"}) {
    std::string text;
    // The 5000 openings are never closed, so the text is invalid at any depth limit; what counts
    // is that it ends in a false result and not in an exception.
    for (int i = 0; i < 5000; ++i) text += open;
    QvVariant out;
    // Starts as true so that a throw, which would skip the assignment, also fails the check that
    // parsed is false.
    bool parsed = true;
    EXPECT_NO_THROW(parsed = ParseText(text, out)) << open;
    EXPECT_FALSE(parsed) << open;
    EXPECT_EQ(out.GetType(), kQvVariantDictionary);
    EXPECT_EQ(out.GetCount(), 0u);
  }
}

TEST(QvJson, ParseReadsTheBufferLengthNotUpToANul) {
  const char text[] = "[1,\0 2]";
  QvBuffer buffer;
  buffer.Append(text, 3);  // "[1," alone is not a document
  QvVariant out;
  EXPECT_FALSE(QvJson::Parse(buffer, out));
  QvBuffer whole;
  // Six bytes leave out the literal's own NUL, so the end of the document has to come from the
  // buffer length.
  whole.Append("[1, 2]", 6);
  ASSERT_TRUE(QvJson::Parse(whole, out));
  EXPECT_EQ(out.GetCount(), 2u);
}

TEST(QvJson, RealsArePrintedWithSixDigitsAndOneTrailingZero) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {440.0f, "440.0\n"},     {1.5f, "1.50\n"},           {0.1f, "0.10\n"},
      {1e-07f, "1.00000e-07\n"}, {-2.25f, "-2.250\n"},      {0.0f, "0.0\n"},
      {123456.0f, "123456.0\n"}, {1e20f, "1.00000e+20\n"}, {3.14159274f, "3.14159\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Styled(QvVariant(c.value)), c.text) << c.value;
}

TEST(QvJson, RealsThatJsonCannotSpellStayReadable) {
  QvVariant doc;
  doc.MakeDictionary();
  doc.Member("nan") = QvVariant(std::numeric_limits<float>::quiet_NaN());
  doc.Member("inf") = QvVariant(std::numeric_limits<float>::infinity());
  const std::string text = Styled(doc);
  // Both values become null, because JSON has no spelling for them and the document must still
  // parse. The type is lost on the way: they read back as empty variants, not as floats.
  EXPECT_EQ(text, "{\n \"inf\" : null,\n \"nan\" : null\n}\n");
  QvVariant back;
  EXPECT_TRUE(ParseText(text, back));
}

// Pins the whole layout in one document. Each level indents by one space, and a colon has a space
// on both sides. An array of scalars stays on one line, while an array that contains a filled
// object puts each element on its own line, even the plain 5. Empty containers shrink to {} and
// []. Members are added out of order to show that the output is sorted by key.
TEST(QvJson, StyledLayoutGolden) {
  QvVariant doc;
  doc.MakeDictionary();
  doc.Member("b") = Text("two");
  doc.Member("a") = QvVariant(int32_t{1});
  QvVariant& list = doc.Member("list");
  list.MakeArray();
  for (int32_t i = 1; i <= 3; ++i) list.GetArray()->Append(QvVariant(i));
  QvVariant& nested = doc.Member("nested");
  nested.MakeDictionary();
  nested.Member("empty").MakeDictionary();
  nested.Member("none").MakeArray();
  nested.Member("flag") = QvVariant(true);
  nested.Member("gain") = QvVariant(440.0f);
  QvVariant& objects = doc.Member("objects");
  objects.MakeArray();
  QvVariant item;
  item.MakeDictionary();
  item.Member("k") = Text("v");
  objects.GetArray()->Append(item);
  objects.GetArray()->Append(QvVariant(int32_t{5}));
  EXPECT_EQ(Styled(doc),
            "{\n"
            " \"a\" : 1,\n"
            " \"b\" : \"two\",\n"
            " \"list\" : [ 1, 2, 3 ],\n"
            " \"nested\" : {\n"
            "  \"empty\" : {},\n"
            "  \"flag\" : true,\n"
            "  \"gain\" : 440.0,\n"
            "  \"none\" : []\n"
            " },\n"
            " \"objects\" : [\n"
            "  {\n"
            "   \"k\" : \"v\"\n"
            "  },\n"
            "  5\n"
            " ]\n"
            "}\n");
}

TEST(QvJson, ScalarArraysBreakAtTheRightMargin) {
  // "[ " + ", " * (n - 1) + " ]" and the items: 4 + 2 * 11 + 12 * 4 = 74 breaks,
  // eleven items (4 + 20 + 44 = 68) do not.
  QvVariant list;
  list.MakeArray();
  // Each item counts four characters, the two letters and their quotes.
  for (int i = 0; i < 11; ++i) list.GetArray()->Append(Text("ab"));
  EXPECT_EQ(Styled(list), "[ \"ab\", \"ab\", \"ab\", \"ab\", \"ab\", \"ab\", \"ab\", \"ab\", \"ab\", \"ab\", \"ab\" ]\n");
  list.GetArray()->Append(Text("ab"));
  // Builds the broken form, in which the comma ends the previous line and each item follows on a
  // new line after one space.
  std::string expected = "[";
  for (int i = 0; i < 12; ++i) expected += std::string(i ? "," : "") + "\n \"ab\"";
  expected += "\n]\n";
  EXPECT_EQ(Styled(list), expected);
  // Twenty-five items always take one line each.
  QvVariant many;
  many.MakeArray();
  for (int i = 0; i < 25; ++i) many.GetArray()->Append(QvVariant(int32_t{0}));
  const std::string text = Styled(many);
  // Eight characters cover the bracket and the first two items, enough to tell the broken form
  // from the one-line form.
  EXPECT_EQ(text.substr(0, 8), "[\n 0,\n 0");
  // Nested arrays put each inner array on its own line.
  QvVariant outer;
  outer.MakeArray();
  // The list still has its twelve items here, so the first element is the integer 1. The outer
  // array breaks because of the inner one, which itself stays on one line.
  outer.GetArray()->Append(list.GetArray()->GetCount() ? QvVariant(int32_t{1}) : QvVariant());
  QvVariant inner;
  inner.MakeArray();
  inner.GetArray()->Append(QvVariant(int32_t{2}));
  outer.GetArray()->Append(inner);
  EXPECT_EQ(Styled(outer), "[\n 1,\n [ 2 ]\n]\n");
}

TEST(QvJson, StringsEscapeOnlyQuotesBackslashesAndControls) {
  EXPECT_EQ(Styled(Text("a\"b\\c/d\n\t\x01\xc3\xa9\xe2\x82\xac")), "\"a\\\"b\\\\c/d\\n\\t\\u0001\xc3\xa9\xe2\x82\xac\"\n");
}

// A 64-bit value is written only as far as it fits a 32-bit view: 5 comes out as 5, but 5000000000
// comes out as 0. Buffers are dropped without a placeholder, so "blob" is missing and the list
// shrinks to [ 1 ], whereas an empty variant is kept as null.
TEST(QvJson, WritingMapsVariantsByTheirViews) {
  QvVariant doc;
  doc.MakeDictionary();
  doc.Member("big") = QvVariant(int64_t{5000000000});
  doc.Member("small64") = QvVariant(uint64_t{5});
  doc.Member("blob") = QvVariant(QvBuffer());
  doc.Member("nothing") = QvVariant();
  doc.Member("i8") = QvVariant(int8_t{-3});
  doc.Member("u16") = QvVariant(uint16_t{65535});
  doc.Member("u32") = QvVariant(uint32_t{4000000000u});
  // A key that is not a String is written as an empty name, which sorts ahead of the others.
  doc.MemberByKey(QvVariant(int32_t{9})) = QvVariant(true);  // not a String key
  QvVariant& list = doc.Member("list");
  list.MakeArray();
  list.GetArray()->Append(QvVariant(QvBuffer()));
  list.GetArray()->Append(QvVariant(int32_t{1}));
  EXPECT_EQ(Styled(doc),
            "{\n"
            " \"\" : true,\n"
            " \"big\" : 0,\n"
            " \"i8\" : -3,\n"
            " \"list\" : [ 1 ],\n"
            " \"nothing\" : null,\n"
            " \"small64\" : 5,\n"
            " \"u16\" : 65535,\n"
            " \"u32\" : 4000000000\n"
            "}\n");
}

// Upper case comes first because B is byte 0x42 and a is 0x61; no locale or case folding takes
// part.
TEST(QvJson, KeysAreWrittenInByteOrder) {
  QvVariant doc;
  doc.MakeDictionary();
  doc.Member("b") = QvVariant(int32_t{2});
  doc.Member("a") = QvVariant(int32_t{1});
  doc.Member("B") = QvVariant(int32_t{0});
  EXPECT_EQ(Styled(doc), "{\n \"B\" : 0,\n \"a\" : 1,\n \"b\" : 2\n}\n");
}

TEST(QvJson, ABufferAtTheTopWritesNothing) {
  QvBuffer text;
  text.Append("old", 3);
  // With nothing to write at the top the call reports failure, and the old content is cleared all
  // the same.
  EXPECT_FALSE(QvJson::WriteStyled(QvVariant(QvBuffer()), text));
  EXPECT_EQ(text.GetLength(), 0u);
}

TEST(QvJson, ALockedBufferTakesNothingButTheWriteSucceeds) {
  QvBuffer text;
  text.Append("old", 3);
  text.LockData();
  // A true result says that the value could be written as JSON, not that the buffer took the text;
  // callers that may hold a locked buffer must check that themselves.
  EXPECT_TRUE(QvJson::WriteStyled(QvVariant(int32_t{1}), text));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.GetBlock()), text.GetLength()), "old");
}

TEST(QvJson, ScalarsAndEmptyContainersAtTheTop) {
  QvVariant emptyDictionary;
  emptyDictionary.MakeDictionary();
  QvVariant emptyArray;
  emptyArray.MakeArray();
  EXPECT_EQ(Styled(emptyDictionary), "{}\n");
  EXPECT_EQ(Styled(emptyArray), "[]\n");
  EXPECT_EQ(Styled(QvVariant()), "null\n");
  EXPECT_EQ(Styled(QvVariant(false)), "false\n");
}

TEST(QvJson, WrittenTextReadsBackToTheSameValues) {
  QvVariant doc;
  // The reals are limited to 0.5, which survives six printed digits. A value such as 3.14159274 is
  // written as 3.14159 and would read back as a different float.
  ASSERT_TRUE(ParseText("{\"a\": [1, 2147483648, -5, 0.5, \"x\\ny\", null, true, {\"k\": []}], \"b\": {}}", doc));
  QvVariant back;
  ASSERT_TRUE(ParseText(Styled(doc), back));
  EXPECT_TRUE(SameTree(doc, back));
  EXPECT_EQ(Styled(back), Styled(doc));
}

}  // namespace
