/*
 * Feeds literal byte strings to the UTF-8 helpers and compares the results with fixed lengths,
 * units and pointers. The same rules recur from test to test: a byte that cannot start a sequence
 * gives length 0, and a walk must not run over the terminator. Tests about cut sequences pass
 * their text through Exact, so a read too far leaves a heap block. One of them also drives
 * QvString over the same texts, as its count and searches must agree with the free functions. The
 * last test checks the order of the table behind case folding.
 */
#include "foundation/qv_utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/qv_string.h"

namespace {

// A copy of bytes in a heap block of exactly their size plus one NUL, so that
// AddressSanitizer catches any read past the terminator.
std::unique_ptr<char[]> Exact(const std::string& bytes) {
  std::unique_ptr<char[]> block(new char[bytes.size() + 1]);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  // memcpy brought over the text bytes only, and new char[] leaves the last one unset, so the
  // terminator is written by hand.
  block[bytes.size()] = 0;
  return block;
}

TEST(QvUtf8, SequenceLengthByLeadByte) {
  struct Case {
    const char* bytes;
    int32_t length;
  };
  // Lead bytes F8 and FC still announce 5 and 6 bytes, while continuation bytes, FE and FF give 0.
  for (const Case& c : {Case{"A", 1}, Case{"\x7F", 1}, Case{"\x80", 0}, Case{"\xBF", 0}, Case{"\xC3\xA9", 2},
                        Case{"\xE2\x82\xAC", 3}, Case{"\xF0\x9F\x8E\xB8", 4}, Case{"\xF8\x80\x80\x80\x80", 5},
                        Case{"\xFC\x80\x80\x80\x80\x80", 6}, Case{"\xFE", 0}, Case{"\xFF", 0}}) {
    // The mask undoes sign extension: where char is signed, byte 80 would print as ffffff80.
    EXPECT_EQ(QvUtf8SequenceLength(c.bytes), c.length) << std::hex << (0xFF & c.bytes[0]);
  }
  EXPECT_EQ(QvUtf8SequenceLength(nullptr), 0);
}

TEST(QvUtf8, WholeSequenceLengthRefusesASequenceTheTerminatorCuts) {
  EXPECT_EQ(QvUtf8WholeSequenceLength(Exact("\xE2").get()), 0);
  // E2 announces three bytes but the terminator stands in the third place, so the answer is 0 and
  // not the 2 bytes present.
  EXPECT_EQ(QvUtf8WholeSequenceLength(Exact("\xE2\x80").get()), 0);
  EXPECT_EQ(QvUtf8WholeSequenceLength(Exact("\xE2\x80\xA8").get()), 3);
  EXPECT_EQ(QvUtf8WholeSequenceLength(Exact("\xC3\xA9").get()), 2);
  EXPECT_EQ(QvUtf8WholeSequenceLength(Exact("a").get()), 1);
  EXPECT_EQ(QvUtf8WholeSequenceLength(Exact("\x80").get()), 0);
  EXPECT_EQ(QvUtf8WholeSequenceLength(nullptr), 0);
}

TEST(QvUtf8, DecodeTakesLow16BitsOfTheCodePoint) {
  struct Case {
    const char* bytes;
    uint16_t unit;
    uint32_t length;
  };
  // F0 9F 8E B8 is U+1F3B8, which is cut to F3B8 rather than split into surrogates. FFFF is an
  // ordinary result with length 3; only length 0 marks a bad byte.
  for (const Case& c : {Case{"A", 0x41, 1}, Case{"\xC3\xA9", 0xE9, 2}, Case{"\xE2\x82\xAC", 0x20AC, 3},
                        Case{"\xF0\x9F\x8E\xB8", 0xF3B8, 4}, Case{"\x80", 0, 0}, Case{"\xFF", 0, 0},
                        Case{"\xEF\xBF\xBF", 0xFFFF, 3}}) {
    // No case expects 99, so a Decode that leaves length unset on a bad byte fails here.
    uint32_t length = 99;
    EXPECT_EQ(QvUtf8Decode(c.bytes, &length), c.unit);
    EXPECT_EQ(length, c.length);
  }
  EXPECT_EQ(QvUtf8Decode("\xC3\xA9", nullptr), 0xE9);
}

TEST(QvUtf8, CharCountAndCharAt) {
  // The count ends at the stray byte, so the letter after it is not counted. Hex escapes keep that
  // letter from being read as part of \x80.
  EXPECT_EQ(QvUtf8CharCount("\x61\x80\x62"), 1u);
  EXPECT_EQ(QvUtf8CharCount("\xF0\x9F\x8E\xB8"), 1u);
  EXPECT_EQ(QvUtf8CharCount("h\xC3\xA9llo"), 5u);
  EXPECT_EQ(QvUtf8CharCount(""), 0u);
  EXPECT_EQ(QvUtf8CharCount(nullptr), 0u);

  const char* abc = "abc";
  EXPECT_EQ(QvUtf8CharAt(abc, 0), abc);
  // An index equal to the character count is valid and gives the terminator; one further gives
  // null.
  EXPECT_EQ(QvUtf8CharAt(abc, 3), abc + 3);
  EXPECT_EQ(*QvUtf8CharAt(abc, 3), 0);
  EXPECT_EQ(QvUtf8CharAt(abc, 4), nullptr);
  EXPECT_EQ(QvUtf8CharAt(nullptr, 2), nullptr);
  const char* mixed = "h\xC3\xA9\xE2\x82\xAC!";
  // Bytes 1 and 2 hold the second character and bytes 3 to 5 the third, so character 2 starts at
  // byte 3 and character 3 at byte 6.
  EXPECT_EQ(QvUtf8CharAt(mixed, 2), mixed + 3);
  EXPECT_EQ(QvUtf8CharAt(mixed, 3), mixed + 6);
  // A stray byte is a character of length 0: the walk stays on it.
  const char* stray = "ab\x80z";
  EXPECT_EQ(QvUtf8CharAt(stray, 2), stray + 2);
  EXPECT_EQ(QvUtf8CharAt(stray, 5), stray + 2);
}

TEST(QvUtf8, WalksStopAtTheTerminatorInsideACutSequence) {
  // Each text ends in a lead byte whose sequence the terminator cuts short.
  for (const std::string bytes : {"\xC3", "ab\xE2\x82", "\xF0\x9F\x8E", "x\xFC\x80", "\xE2"}) {
    const auto text = Exact(bytes);
    const char* end = text.get() + bytes.size();
    // How many characters a cut tail counts as is left open. What must hold is agreement:
    // character number count is the terminator, and the last character ends exactly there for
    // Decode, Next and FoldCase alike.
    const uint32_t count = QvUtf8CharCount(text.get());
    EXPECT_EQ(QvUtf8CharAt(text.get(), count), end);
    EXPECT_EQ(QvUtf8CharAt(text.get(), count + 1), nullptr);
    uint32_t length;
    // This needs a count of at least 1; from 0 the subtraction would wrap to the largest uint32_t.
    const char* last = QvUtf8CharAt(text.get(), count - 1);
    QvUtf8Decode(last, &length);
    EXPECT_EQ(last + length, end);
    EXPECT_EQ(QvUtf8Next(last), end);
    QvUtf8FoldCase(last, &length);
    EXPECT_EQ(last + length, end);

    const QvString s(text.get());
    EXPECT_EQ(s.GetCharCount(), count);
    // The text "ab\xE2\x82" ends in the first two bytes of this needle, so the comparison has to
    // give up at the terminator.
    EXPECT_EQ(s.Find(QvString("\xE2\x82\xAC")), -1);
    EXPECT_EQ(s.ReverseFind(QvString("q")), -1);
    EXPECT_EQ(s.Compare(QvString(text.get()), true), 0);
    char16_t wide[16];
    // Nothing checks the result of this call or of the edits to copy; they run so that a bad read
    // on a cut tail can show itself.
    QvUtf8ToUtf16(text.get(), wide, 16);
    QvString copy(s);
    copy.Truncate(count);
    copy.TruncateBytes();
    copy.Trim();
    EXPECT_EQ(s.Left(count).GetByteLength(), bytes.size());
  }
}

TEST(QvUtf8, Prev) {
  // The characters start at bytes 0, 1 and 3, and the terminator is at 6.
  const char* text = "a\xC3\xA9\xE2\x82\xAC";
  const char* end = text + 6;
  EXPECT_EQ(QvUtf8Prev(end, text), text + 3);
  EXPECT_EQ(QvUtf8Prev(text + 3, text), text + 1);
  EXPECT_EQ(QvUtf8Prev(text + 1, text), text);
  EXPECT_EQ(QvUtf8Prev(text, text), nullptr);
  EXPECT_EQ(QvUtf8Prev(nullptr, text), nullptr);
  EXPECT_EQ(QvUtf8Prev(text + 5, text), nullptr);  // the lead byte's sequence does not end there
  const char* stray = "\x80\x80";
  // Two continuation bytes with no lead byte before them: the search must stop at the start of the
  // text and give null.
  EXPECT_EQ(QvUtf8Prev(stray + 2, stray), nullptr);
  EXPECT_EQ(QvUtf8Prev("a\xFE" + 2, "a\xFE"), nullptr);
}

TEST(QvUtf8, Next) {
  const char* text = "\xC3\xA9z";
  EXPECT_EQ(QvUtf8Next(text), text + 2);
  EXPECT_EQ(QvUtf8Next(text + 1), nullptr);
  EXPECT_EQ(QvUtf8Next(nullptr), nullptr);
}

TEST(QvUtf8, ToUtf16) {
  char16_t out[8];
  std::memset(out, 0x55, sizeof out);
  // The size counts the terminator but the result does not, so a size of 1 leaves room for no unit
  // at all.
  EXPECT_EQ(QvUtf8ToUtf16("abc", out, 1), 0u);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0x5555);  // only the terminator was written

  EXPECT_EQ(QvUtf8ToUtf16("h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8", out, 8), 4u);
  EXPECT_EQ(std::u16string(out), u"h\u00e9\u20ac\uf3b8");
  EXPECT_EQ(QvUtf8ToUtf16("abcdef", out, 4), 3u);
  EXPECT_EQ(std::u16string(out), u"abc");
  EXPECT_EQ(QvUtf8ToUtf16("ab\x80z", out, 8), 2u);
  EXPECT_EQ(std::u16string(out), u"ab");
  EXPECT_EQ(QvUtf8ToUtf16(nullptr, out, 8), 0u);
  EXPECT_EQ(out[0], 0);
}

TEST(QvUtf8, Utf16ToUtf8AndLengths) {
  const char16_t text[] = u"a\u00e9\u20ac";
  EXPECT_EQ(QvUtf8LengthOfUtf16(text), 6u);
  EXPECT_EQ(QvUtf8LengthOfUtf16(nullptr), 0u);
  char out[16];
  // Six bytes plus the terminator fill a size of 7 exactly, the smallest that takes the whole
  // text.
  EXPECT_EQ(QvUtf16ToUtf8(text, out, 7), 6u);
  EXPECT_STREQ(out, "a\xC3\xA9\xE2\x82\xAC");
  // Short buffers cut before a unit that would not fit with the terminator.
  std::memset(out, 0x55, sizeof out);
  EXPECT_EQ(QvUtf16ToUtf8(text, out, 5), 3u);
  EXPECT_STREQ(out, "a\xC3\xA9");
  // The terminator went to out[3]; an untouched out[4] shows that no part of the three-byte
  // character was begun.
  EXPECT_EQ(out[4], 0x55);
  EXPECT_EQ(QvUtf16ToUtf8(text, out, 1), 0u);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(QvUtf16ToUtf8(nullptr, out, 4), 0u);
  EXPECT_STREQ(out, "");

  // These four values sit on both sides of the steps from one to two and from two to three bytes.
  EXPECT_EQ(QvUtf8LengthOfUnit(0x7F), 1u);
  EXPECT_EQ(QvUtf8LengthOfUnit(0x80), 2u);
  EXPECT_EQ(QvUtf8LengthOfUnit(0x7FF), 2u);
  EXPECT_EQ(QvUtf8LengthOfUnit(0x800), 3u);
  char unit[4];
  // The result points just past the last byte written. No terminator is assumed, hence the
  // explicit length 3 below.
  EXPECT_EQ(QvUtf8EncodeUnit(0x20AC, unit), unit + 3);
  EXPECT_EQ(std::string(unit, 3), "\xE2\x82\xAC");
}

TEST(QvUtf8, SurrogatePairBecomesTwoThreeByteSequences) {
  const char16_t guitar[] = {0xD83C, 0xDFB8, 0};  // U+1F3B8
  // Each surrogate is encoded by itself, giving 2 x 3 bytes where standard UTF-8 has one sequence
  // of four. This keeps the pair intact on the way back through ToWide.
  const QvString s = QvString::FromWide(guitar);
  EXPECT_EQ(s.GetByteLength(), 6u);
  EXPECT_EQ(std::string(s.CStr()), "\xED\xA0\xBC\xED\xBE\xB8");
  EXPECT_EQ(s.GetCharCount(), 2u);
  char16_t* back = s.ToWide();
  EXPECT_EQ(back[0], 0xD83C);
  EXPECT_EQ(back[1], 0xDFB8);
  EXPECT_EQ(back[2], 0);
  // The caller owns the block from ToWide and releases it with free, not delete[].
  std::free(back);
}

TEST(QvUtf8, FoldCase) {
  uint32_t length;
  EXPECT_EQ(QvUtf8FoldCase("Q", &length), 'q');
  EXPECT_EQ(length, 1u);
  // C3 84 is U+00C4 and folds to U+00E4; length reports the bytes read from the source.
  EXPECT_EQ(QvUtf8FoldCase("\xC3\x84", &length), 0xE4);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(QvUtf8FoldCase("\xE2\x84\xA6", nullptr), 0x03C9);  // OHM SIGN
  EXPECT_EQ(QvUtf8FoldCase("\xE1\xBA\x9E", nullptr), 0x1E9E);  // capital sharp s: no common folding
  EXPECT_EQ(QvUtf8FoldCase("z", nullptr), 'z');
  EXPECT_EQ(QvUtf8FoldCase(nullptr, &length), 0);
  EXPECT_EQ(length, 0u);
}

TEST(QvUtf8, CaseFoldTableShape) {
  EXPECT_EQ(kQvCaseFoldPairs[0].upper, 'A');
  EXPECT_EQ(kQvCaseFoldPairs[25].lower, 'z');
  EXPECT_EQ(kQvCaseFoldPairs[26].upper, 0x00B5);
  EXPECT_EQ(kQvCaseFoldPairs[26].lower, 0x03BC);
  EXPECT_EQ(kQvCaseFoldPairs[27].upper, 0x00C0);
  EXPECT_EQ(kQvCaseFoldPairs[kQvCaseFoldPairCount - 1].upper, 0xFF3A);
  EXPECT_EQ(kQvCaseFoldPairs[kQvCaseFoldPairCount - 1].lower, 0xFF5A);
  // A zero row follows the last pair, so the array is one row longer than the count says.
  EXPECT_EQ(kQvCaseFoldPairs[kQvCaseFoldPairCount].upper, 0);
  // Ascending and unique, which the lookup relies on; every row folds.
  for (uint32_t i = 0; i < kQvCaseFoldPairCount; ++i) {
    if (i > 0) {
      EXPECT_LT(kQvCaseFoldPairs[i - 1].upper, kQvCaseFoldPairs[i].upper) << i;
    }
    // Looking up each row by its own upper value also proves that the search reaches the first and
    // last rows.
    EXPECT_EQ(QvFoldUnit(kQvCaseFoldPairs[i].upper), kQvCaseFoldPairs[i].lower) << i;
  }
}

}  // namespace
