/*
 * Checks the three hex digest functions of QvDigest through one shared function pointer type, so
 * that a single table can drive them all. Known answers come first, then an input far longer than
 * one piece, then the form of the text, then bad arguments. The functions return 1 on success and
 * a negative number on failure, and hand the text back through the QvString argument.
 */
#include "foundation/qv_digest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <vector>

namespace {

typedef int32_t (*DigestFunction)(const void*, int32_t, QvString&);

TEST(QvDigest, PublishedVectors) {
  struct Case {
    DigestFunction digest;
    const char* input;
    const char* hex;
  };
  for (const Case& c : {
           Case{QvDigest::Md5Hex, "", "d41d8cd98f00b204e9800998ecf8427e"},
           Case{QvDigest::Md5Hex, "abc", "900150983cd24fb0d6963f7d28e17f72"},
           Case{QvDigest::Md5Hex, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
           Case{QvDigest::Sha1Hex, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
           Case{QvDigest::Sha1Hex, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
           Case{QvDigest::Sha1Hex, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
           Case{QvDigest::Sha256Hex, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
           Case{QvDigest::Sha256Hex, "abc",
                "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
           Case{QvDigest::Sha256Hex, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
       }) {
    // Starts with old text, so a digest that appended to its output or left it alone would fail
    // the comparison.
    QvString hex("stale");
    EXPECT_EQ(c.digest(c.input, static_cast<int32_t>(std::strlen(c.input)), hex), 1);
    EXPECT_STREQ(hex.CStr(), c.hex) << c.input;
  }
}

TEST(QvDigest, LongInputsAreFedInPiecesToTheSameResult) {
  // One million 'a': the long vectors of the standards, fed as 512-byte pieces.
  const std::vector<char> a(1000000, 'a');
  QvString hex;
  ASSERT_EQ(QvDigest::Md5Hex(a.data(), 1000000, hex), 1);
  EXPECT_STREQ(hex.CStr(), "7707d6ae4e027c70eea2a935c2296f21");
  ASSERT_EQ(QvDigest::Sha1Hex(a.data(), 1000000, hex), 1);
  EXPECT_STREQ(hex.CStr(), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
  ASSERT_EQ(QvDigest::Sha256Hex(a.data(), 1000000, hex), 1);
  EXPECT_STREQ(hex.CStr(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(QvDigest, TextIsLowerCaseOfTheDigestLength) {
  std::vector<unsigned char> block(1000);
  // The byte value wraps at 256: index 36 gives 255 and index 37 gives 262, stored as 6. As 7 is
  // odd, the first 256 bytes take every value once.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 7 + 3);
  struct Case {
    DigestFunction digest;
    uint32_t length;
  };
  for (const Case& c :
       {Case{QvDigest::Md5Hex, 32}, Case{QvDigest::Sha1Hex, 40}, Case{QvDigest::Sha256Hex, 64}}) {
    QvString hex;
    ASSERT_EQ(c.digest(block.data(), 1000, hex), 1);
    // Two digits per digest byte, so the 16 bytes of MD5 make 32 characters.
    EXPECT_EQ(hex.GetByteLength(), c.length);
    for (const char* p = hex.CStr(); *p != 0; ++p) EXPECT_TRUE(std::isdigit(*p) || (*p >= 'a' && *p <= 'f'));
  }
}

TEST(QvDigest, BadArgumentsFailWithAnEmptyText) {
  QvString hex("stale");
  EXPECT_LT(QvDigest::Md5Hex("abc", -1, hex), 0);
  EXPECT_STREQ(hex.CStr(), "");
  hex.Assign("stale");
  EXPECT_LT(QvDigest::Sha256Hex(nullptr, 4, hex), 0);
  EXPECT_STREQ(hex.CStr(), "");
  // A null pointer is refused with length 4 but accepted with length 0, where it gives the same
  // digest as "".
  EXPECT_EQ(QvDigest::Sha1Hex(nullptr, 0, hex), 1);
  EXPECT_STREQ(hex.CStr(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

}  // namespace
