#include "foundation/qv_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/qv_utf8.h"

namespace {

// The invariants every operation must leave behind.
void ExpectConsistent(const QvString& s) {
  EXPECT_EQ(s.GetByteLength(), std::strlen(s.CStr())) << s.CStr();
  EXPECT_EQ(s.GetCharCount(), QvUtf8CharCount(s.CStr())) << s.CStr();
}

TEST(QvString, NullAndEmptyReadAlikeButOnlyAssignmentAllocates) {
  QvString null;
  QvString empty("");
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(empty.IsNull());
  EXPECT_EQ(empty.GetCapacity(), 32u);
  for (const QvString* s : {&null, &empty}) {
    EXPECT_STREQ(s->CStr(), "");
    EXPECT_TRUE(s->IsEmpty());
    EXPECT_EQ(s->GetByteLength(), 0u);
    EXPECT_EQ(s->GetCharCount(), 0u);
  }
  EXPECT_TRUE(null.Equals(empty));
  EXPECT_TRUE(empty.Equals(null));
  QvString fromNullText(static_cast<const char*>(nullptr));
  EXPECT_EQ(fromNullText.GetCapacity(), 32u);
}

TEST(QvString, CopiesShareOneBlockUntilAWrite) {
  QvString a("shared text");
  QvString b(a);
  QvString c;
  c = b;
  EXPECT_TRUE(a.SharesBlockWith(b));
  EXPECT_TRUE(a.SharesBlockWith(c));
  EXPECT_EQ(a.CStr(), c.CStr());

  b.Append("!");
  EXPECT_FALSE(a.SharesBlockWith(b));
  EXPECT_TRUE(a.SharesBlockWith(c));
  EXPECT_STREQ(a.CStr(), "shared text");
  EXPECT_STREQ(b.CStr(), "shared text!");

  char* writable = c.GetWritableBuffer();
  EXPECT_NE(writable, a.CStr());
  writable[0] = 'S';
  c.UpdateLengths();
  EXPECT_STREQ(a.CStr(), "shared text");
  EXPECT_STREQ(c.CStr(), "Shared text");
  // An unshared block is written in place.
  EXPECT_EQ(c.GetWritableBuffer(), writable);
}

TEST(QvString, AssignStringOfTheSameBlockOrItselfChangesNothing) {
  QvString a("x");
  QvString b(a);
  const char* text = a.CStr();
  a.AssignString(b);
  a.AssignString(a);
  EXPECT_EQ(a.CStr(), text);
  QvString null;
  a.AssignString(null);
  EXPECT_TRUE(a.IsNull());
}

TEST(QvString, BorrowedTextIsCopiedBeforeAnyWriteAndNeverFreed) {
  static const char kLiteral[] = "borrowed";
  QvString borrowed = QvString::Borrow(kLiteral);
  EXPECT_EQ(borrowed.CStr(), kLiteral);
  EXPECT_EQ(borrowed.GetCapacity(), 0u);
  EXPECT_EQ(borrowed.GetCharCount(), 8u);

  QvString copy(borrowed);  // a deep copy, not a share
  EXPECT_FALSE(copy.SharesBlockWith(borrowed));
  EXPECT_NE(copy.CStr(), kLiteral);
  EXPECT_STREQ(copy.CStr(), "borrowed");

  QvString written = QvString::Borrow(kLiteral);
  char* text = written.GetWritableBuffer();
  EXPECT_NE(text, kLiteral);
  EXPECT_EQ(written.GetCapacity(), 9u);
  text[0] = 'B';
  written.Append(" text");
  EXPECT_STREQ(written.CStr(), "Borrowed text");
  EXPECT_STREQ(kLiteral, "borrowed");

  QvString truncated = QvString::Borrow(kLiteral);
  truncated.Truncate(3);
  EXPECT_STREQ(truncated.CStr(), "bor");
  EXPECT_STREQ(kLiteral, "borrowed");
}

TEST(QvString, AllocBufferLadder) {
  struct Case {
    uint32_t n, capacity;
  };
  for (const Case& c : {Case{0, 32}, Case{1, 32}, Case{31, 32}, Case{32, 64}, Case{63, 64}, Case{64, 128},
                        Case{127, 128}, Case{128, 256}, Case{255, 256}, Case{256, 1024}, Case{1023, 1024},
                        Case{1024, 1025}, Case{5000, 5001}}) {
    QvString s("old text");
    EXPECT_TRUE(s.AllocBuffer(c.n));
    EXPECT_EQ(s.GetCapacity(), c.capacity) << c.n;
    EXPECT_STREQ(s.CStr(), "");
    EXPECT_EQ(s.GetByteLength(), 0u);
  }
}

TEST(QvString, ReserveLadderKeepsTheText) {
  struct Case {
    uint32_t n, capacity;
  };
  // need = n + 1 once n exceeds the text's 3 bytes
  for (const Case& c :
       {Case{0, 16}, Case{14, 16}, Case{15, 32}, Case{31, 64}, Case{63, 128}, Case{127, 256}, Case{255, 1024},
        Case{1022, 1024}, Case{1023, 2048}, Case{10238, 11263}, Case{10239, 20480}}) {
    QvString a("abc");
    QvString shared(a);  // a shared block is always replaced
    EXPECT_TRUE(a.Reserve(c.n));
    EXPECT_EQ(a.GetCapacity(), c.capacity) << c.n;
    EXPECT_STREQ(a.CStr(), "abc");
    ExpectConsistent(a);
  }
  QvString roomy("abc");  // capacity 32, unshared: room for 31 is already there
  const char* text = roomy.CStr();
  EXPECT_TRUE(roomy.Reserve(31));
  EXPECT_EQ(roomy.CStr(), text);
  QvString null;
  EXPECT_TRUE(null.Reserve(40));
  EXPECT_EQ(null.GetCapacity(), 64u);  // a null string takes the AllocBuffer ladder
}

TEST(QvString, AppendingOneByteAtATimeGrowsOnlyAtTheLadderSteps) {
  QvString s;
  s.Append("x");  // null: AllocBuffer ladder, 32
  uint32_t grows = 0;
  uint32_t capacity = s.GetCapacity();
  for (int i = 1; i < 3000; ++i) {
    s.Append("x");
    if (s.GetCapacity() != capacity) {
      ++grows;
      capacity = s.GetCapacity();
    }
  }
  EXPECT_EQ(s.GetByteLength(), 3000u);
  // 32 -> 64 -> 128 -> 256 -> 1024, then need + 1024 each time need passes the capacity
  EXPECT_EQ(grows, 6u);
  EXPECT_EQ(capacity, 3074u);
}

TEST(QvString, AppendAndAssignFromTheirOwnText) {
  QvString a("abcdefghijklmnopqrstuvwxyz0123");  // capacity 32: the append must grow
  a.AppendString(a);
  EXPECT_STREQ(a.CStr(), "abcdefghijklmnopqrstuvwxyz0123abcdefghijklmnopqrstuvwxyz0123");
  QvString b("hello world");
  b.Append(b.CStr() + 6);
  EXPECT_STREQ(b.CStr(), "hello worldworld");
  QvString c("prefix-and-rest");
  c.Assign(c.CStr() + 7);
  EXPECT_STREQ(c.CStr(), "and-rest");
  const char* own = c.CStr();
  c.Assign(own);  // its own text pointer: nothing
  EXPECT_EQ(c.CStr(), own);
  ExpectConsistent(a);
  ExpectConsistent(b);
  ExpectConsistent(c);
}

TEST(QvString, ConcatAndAppendIgnoreEmptyAndNull) {
  const QvString a("ab");
  EXPECT_STREQ(QvString::ConcatString(a, QvString("cd")).CStr(), "abcd");
  EXPECT_STREQ(QvString::Concat(a, nullptr).CStr(), "ab");
  QvString b(a);
  b.Append("");
  b.Append(nullptr);
  b.AppendString(QvString());
  EXPECT_TRUE(b.SharesBlockWith(a));  // nothing appended, nothing unshared
  b.AppendPathSeparator();
  EXPECT_STREQ(b.CStr(), "ab/");
}

TEST(QvString, FindAndReverseFind) {
  struct Case {
    const char* text;
    const char* pattern;
    int32_t first, last;
  };
  for (const Case& c : {
           Case{"abcabc", "bc", 1, 4},
           Case{"abcabc", "abcabc", 0, 0},
           Case{"abcabc", "abcabcd", -1, -1},  // longer pattern
           Case{"abcabc", "", -1, -1},
           Case{"", "a", -1, -1},
           Case{"abcab", "abc", 0, 0},  // a partial match at the end is a mismatch
           Case{"h\xC3\xA9llo h\xC3\xA9llo", "\xC3\xA9l", 1, 7},
           Case{"aaa", "aa", 0, 1},
           Case{"xyz", "q", -1, -1},
       }) {
    const QvString text(c.text);
    const QvString pattern(c.pattern);
    EXPECT_EQ(text.Find(pattern), c.first) << c.text << " / " << c.pattern;
    EXPECT_EQ(text.ReverseFind(pattern), c.last) << c.text << " / " << c.pattern;
  }
  EXPECT_EQ(QvString().Find(QvString("a")), -1);
  EXPECT_EQ(QvString("a").ReverseFind(QvString()), -1);
}

TEST(QvString, ReverseFindCharAndFindFirstDot) {
  const QvString text("a.b\xC3\xA9.c");  // characters: a . b é . c
  EXPECT_EQ(text.ReverseFindChar('.'), 4);
  EXPECT_EQ(text.ReverseFindChar(0xE9), 3);
  EXPECT_EQ(text.ReverseFindChar('z'), -1);
  EXPECT_EQ(text.FindFirstDot(), 1);
  EXPECT_EQ(QvString("nodot").FindFirstDot(), -1);
  EXPECT_EQ(QvString().ReverseFindChar('a'), -1);
  // A stray byte ends the forward scan; indices from the end follow the count.
  EXPECT_EQ(QvString("ab\x80.").FindFirstDot(), -1);
  EXPECT_EQ(QvString("ab\x80.").ReverseFindChar('b'), 1);
}

TEST(QvString, CompareOrdersByDecodedUnits) {
  struct Case {
    const char* a;
    const char* b;
    bool ignoreCase;
    int32_t result;
  };
  for (const Case& c : {
           Case{"\xC3\x84"
                "BC",
                "\xC3\xA4"
                "bc",
                true, 0},  // ÄBC, äbc
           Case{"\xC3\x84"
                "BC",
                "\xC3\xA4"
                "bc",
                false, -1},
           Case{"B", "a", false, -1},  // 0x42 < 0x61
           Case{"B", "a", true, 1}, Case{"ab", "abc", false, -1}, Case{"abc", "ab", false, 1},
           Case{"", "", false, 0}, Case{"", "a", true, -1}, Case{"a", "", true, 1},
           Case{"\xE2\x84\xAA", "k", true, 0},             // KELVIN SIGN folds to k
           Case{"\xC5\xBF", "S", true, 0},                 // LONG S folds to s
           Case{"\xC4\xB0", "i", true, 1},                 // U+0130 has no common folding
           Case{"\xEF\xBC\xBA", "\xEF\xBD\x9A", true, 0},  // fullwidth Z, z
       }) {
    EXPECT_EQ(QvString(c.a).Compare(QvString(c.b), c.ignoreCase), c.result) << c.a << " / " << c.b;
  }
  EXPECT_EQ(QvString().Compare(QvString(""), false), 0);
}

TEST(QvString, LessThanIsTheKeyOrder) {
  EXPECT_TRUE(QvString("").LessThan(QvString("a")));
  EXPECT_FALSE(QvString("").LessThan(QvString()));
  EXPECT_TRUE(QvString("ab").LessThan(QvString("abc")));
  EXPECT_FALSE(QvString("abc").LessThan(QvString("ab")));
  EXPECT_TRUE(QvString("B").LessThan(QvString("a")));
  EXPECT_FALSE(QvString("a").LessThan(QvString("a")));
}

TEST(QvString, EqualsComparesBytes) {
  EXPECT_TRUE(QvString("abc").Equals(QvString("abc")));
  EXPECT_FALSE(QvString("abc").Equals(QvString("abd")));
  EXPECT_FALSE(QvString("abc").Equals(QvString("ab")));
  EXPECT_TRUE(QvString("abc").NotEquals(QvString("ABC")));
}

TEST(QvString, LeftCountsCharacters) {
  EXPECT_STREQ(QvString("h\xC3\xA9llo").Left(3).CStr(), "h\xC3\xA9l");
  EXPECT_EQ(QvString("h\xC3\xA9llo").Left(3).GetByteLength(), 4u);
  EXPECT_STREQ(QvString("abc").Left(10).CStr(), "abc");
  const QvString fromNull = QvString().Left(2);
  EXPECT_FALSE(fromNull.IsNull());
  EXPECT_STREQ(fromNull.CStr(), "");
}

TEST(QvString, TruncateCutsAtACharacterAndUnshares) {
  QvString a("h\xC3\xA9llo");
  QvString shared(a);
  a.Truncate(2);
  EXPECT_STREQ(a.CStr(), "h\xC3\xA9");
  EXPECT_STREQ(shared.CStr(), "h\xC3\xA9llo");
  a.Truncate(0);
  EXPECT_STREQ(a.CStr(), "");
  ExpectConsistent(a);

  QvString b("abc");
  QvString other(b);
  b.Truncate(9);
  EXPECT_STREQ(b.CStr(), "abc");
  EXPECT_FALSE(b.SharesBlockWith(other));
}

TEST(QvString, TruncateBytesKeepsWholeSequencesWithin31Bytes) {
  QvString ascii(std::string(40, 'x').c_str());
  ascii.TruncateBytes();
  EXPECT_EQ(ascii.GetByteLength(), 31u);

  // 30 ASCII bytes, then é starting at byte 31 (index 30): it would end at 32.
  QvString split((std::string(30, 'a') + "\xC3\xA9" + "zz").c_str());
  split.TruncateBytes();
  EXPECT_EQ(split.GetByteLength(), 30u);
  EXPECT_EQ(split.GetCharCount(), 30u);

  QvString fits((std::string(29, 'a') + "\xC3\xA9" + "zz").c_str());
  fits.TruncateBytes();
  EXPECT_EQ(fits.GetByteLength(), 31u);

  QvString stray(
      "ab\x80"
      "cd");
  stray.TruncateBytes();
  EXPECT_STREQ(stray.CStr(), "ab");
  ExpectConsistent(stray);

  QvString shortText("short");
  QvString shared(shortText);
  shortText.TruncateBytes();
  EXPECT_STREQ(shared.CStr(), "short");
  EXPECT_STREQ(shortText.CStr(), "short");
}

TEST(QvString, TrimRemovesTabLineBreaksAndSpacesAtBothEnds) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  for (const Case& c : {Case{"\tab c \n", "ab c"}, Case{" \t\r\n ", ""}, Case{"", ""}, Case{"x", "x"},
                        Case{"  \xC3\xA9 ", "\xC3\xA9"}, Case{"a\v", "a\v"}}) {
    QvString s(c.text);
    s.Trim();
    EXPECT_STREQ(s.CStr(), c.trimmed) << '"' << c.text << '"';
    ExpectConsistent(s);
  }
  QvString null;
  null.Trim();
  EXPECT_FALSE(null.IsNull());
  EXPECT_STREQ(null.CStr(), "");
}

TEST(QvString, FormatWritesLongTextWhole) {
  const std::string part(5000, 'q');
  QvString s("old");
  ASSERT_TRUE(s.Format("<%s|%d>", part.c_str(), 42));
  EXPECT_EQ(s.GetByteLength(), 5000u + 5u);
  EXPECT_EQ(std::string(s.CStr()), "<" + part + "|42>");
  ASSERT_TRUE(s.Format("%s", std::string(4095, 'z').c_str()));  // exactly fills the first buffer
  EXPECT_EQ(s.GetByteLength(), 4095u);
  ASSERT_TRUE(s.Format("%s", std::string(4096, 'z').c_str()));
  EXPECT_EQ(s.GetByteLength(), 4096u);
  ASSERT_TRUE(s.Format("%d-%s", 7, "x"));
  EXPECT_STREQ(s.CStr(), "7-x");
  // A wide character the C locale cannot convert is a formatting error.
  const wchar_t unconvertible[] = {0xE9, 0};
  EXPECT_FALSE(s.Format("%ls", unconvertible));
  EXPECT_STREQ(s.CStr(), "7-x");
}

TEST(QvString, FromVersion) {
  struct Case {
    QvPackedVersion version;
    const char* text;
  };
  for (const Case& c :
       {Case{QvPackVersion(1, 0, 2, 0, 0), "1.02"}, Case{QvPackVersion(1, 0, 2, 3, 0), "1.02.3"},
        Case{QvPackVersion(1, 0, 2, 3, 'b'), "1.02.3b"}, Case{QvPackVersion(2, 1, 0, 0, 0), "2.10"},
        Case{QvPackVersion(1, 0, 0, 0, 0), "1.00"}, Case{0x0A9F1E61u, "10.915.30a"}}) {
    EXPECT_STREQ(QvString::FromVersion(c.version).CStr(), c.text);
  }
  EXPECT_EQ(QvPackVersion(1, 0, 2, 3, 'b'), 0x01020362u);
}

TEST(QvString, PackVersionKeepsOnlyLettersInLowerCase) {
  EXPECT_EQ(QvPackVersion(1, 0, 2, 3, 'B'), 0x01020362u);
  EXPECT_EQ(QvPackVersion(1, 0, 2, 3, 'z'), 0x0102037Au);
  for (uint32_t other : {uint32_t{'0'}, uint32_t{'.'}, uint32_t{'@'}, uint32_t{'['}, uint32_t{'`'}, uint32_t{'{'},
                         uint32_t{1}, uint32_t{0xE9}, uint32_t{0x161}}) {
    EXPECT_EQ(QvPackVersion(1, 0, 2, 3, other), 0x01020300u) << other;
  }
}

TEST(QvString, WritableBufferWritersGetLengthsBack) {
  QvString s;
  ASSERT_TRUE(s.AllocBuffer(20));
  char* text = s.GetWritableBuffer();
  std::memcpy(text, "h\xC3\xA9llo", 6);
  s.UpdateLengths();
  EXPECT_EQ(s.GetByteLength(), 6u);
  EXPECT_EQ(s.GetCharCount(), 5u);
  // A writer that forgot the terminator is cut at the block's last byte.
  std::memset(text, 'x', s.GetCapacity());
  s.UpdateLengths();
  EXPECT_EQ(s.GetByteLength(), s.GetCapacity() - 1);
  ExpectConsistent(s);
}

TEST(QvString, CountsStopAtAStrayByte) {
  const QvString s(
      "ab\x80"
      "cd");
  EXPECT_EQ(s.GetCharCount(), 2u);
  EXPECT_EQ(s.GetByteLength(), 5u);
}

TEST(QvString, WideRoundTrip) {
  const QvString s("h\xC3\xA9\xE2\x82\xAC!");  // h é € !
  char16_t* wide = s.ToWide();
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), u"h\u00e9\u20ac!");
  EXPECT_STREQ(QvString::FromWide(wide).CStr(), s.CStr());
  std::free(wide);
  char16_t* empty = QvMakeWideString(QvString());
  EXPECT_EQ(empty[0], 0);
  std::free(empty);
  EXPECT_STREQ(QvString::FromWide(nullptr).CStr(), "");
}

}  // namespace
