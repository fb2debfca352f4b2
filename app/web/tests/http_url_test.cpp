#include <gtest/gtest.h>

#include <string>

#include "app/web/qv_http_reply_headers.h"
#include "app/web/qv_http_url.h"

namespace {

struct UrlCase {
  const char* name;
  const char* url;
  bool parses;
  bool secure;
  const char* host;
  uint32_t port;
};

class HttpUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(HttpUrlTest, ParsesSchemeHostAndPort) {
  QvHttpUrl url;
  ASSERT_EQ(QvParseHttpUrl(GetParam().url, url), GetParam().parses);
  if (!GetParam().parses) return;
  EXPECT_EQ(url.secure, GetParam().secure);
  EXPECT_STREQ(url.host.CStr(), GetParam().host);
  EXPECT_EQ(url.port, GetParam().port);
}

const std::string kLongestHost = std::string(251, 'h') + ".org";

INSTANTIATE_TEST_SUITE_P(
    Urls, HttpUrlTest,
    ::testing::Values(UrlCase{"HttpsMeans443", "https://updates.ironwake.invalid/api", true, true,
                              "updates.ironwake.invalid", 443},
                      UrlCase{"HttpMeans80", "http://updates.ironwake.invalid/api?x=1", true, false,
                              "updates.ironwake.invalid", 80},
                      UrlCase{"PortGiven", "https://127.0.0.1:4443/", true, true, "127.0.0.1", 4443},
                      UrlCase{"SchemeInCapitals", "HTTP://Example.Invalid:8080", true, false, "Example.Invalid", 8080},
                      UrlCase{"OtherScheme", "ftp://127.0.0.1/", false, false, "", 0},
                      UrlCase{"NoScheme", "127.0.0.1/path", false, false, "", 0},
                      UrlCase{"NoHost", "http://:80/path", false, false, "", 0},
                      UrlCase{"Empty", "", false, false, "", 0}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

TEST(HttpUrlHostTest, HostsUpTo255CharactersAreAccepted) {
  QvHttpUrl url;
  EXPECT_TRUE(QvParseHttpUrl(("http://" + kLongestHost + "/").c_str(), url));
  EXPECT_EQ(url.host.GetByteLength(), 255u);
  EXPECT_FALSE(QvParseHttpUrl(("http://h" + kLongestHost + "/").c_str(), url));
}

struct LengthCase {
  const char* name;
  std::string text;
  uint64_t length;
};

class HttpContentLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(HttpContentLengthTest, CountsOnlyPositiveDecimalTextUnder256) {
  EXPECT_EQ(QvParseContentLength(GetParam().text.data(), GetParam().text.size()), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Values, HttpContentLengthTest,
    ::testing::Values(LengthCase{"Plain", "5", 5}, LengthCase{"Blanks", " 12\r\n", 12},
                      LengthCase{"Zero", "0", 0}, LengthCase{"Negative", "-1", 0},
                      LengthCase{"TrailingText", "5x", 0}, LengthCase{"Empty", "", 0},
                      LengthCase{"Longest", std::string(254, '0') + "7", 7},
                      LengthCase{"TooLong", std::string(255, '0') + "7", 0},
                      LengthCase{"Above64Bits", "18446744073709551616", 0},
                      LengthCase{"Largest", "18446744073709551615", UINT64_MAX}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

void Feed(QvHttpReplyHeaders& headers, const std::string& line) {
  headers.AddLine(line.data(), line.size());
}

TEST(HttpReplyHeadersTest, AnInterimResponseNeverCountsForTheFinalOne) {
  QvHttpReplyHeaders headers;
  Feed(headers, "HTTP/1.1 100 Continue\r\n");
  Feed(headers, "Content-Length: 99\r\n");
  Feed(headers, "\r\n");
  EXPECT_TRUE(headers.IsStarted());
  EXPECT_FALSE(headers.IsComplete());
  Feed(headers, "HTTP/1.1 200 OK\r\n");
  Feed(headers, "content-LENGTH:  42\r\n");
  EXPECT_FALSE(headers.IsComplete());
  Feed(headers, "\r\n");
  EXPECT_TRUE(headers.IsComplete());
  EXPECT_EQ(headers.GetContentLength(), 42u);
  // Trailers after the header block change nothing.
  Feed(headers, "Content-Length: 7\r\n");
  EXPECT_EQ(headers.GetContentLength(), 42u);
}

TEST(HttpReplyHeadersTest, AFinalResponseWithoutLengthHasNone) {
  QvHttpReplyHeaders headers;
  EXPECT_FALSE(headers.IsStarted());
  Feed(headers, "HTTP/1.1 200 OK\r\n");
  Feed(headers, "Transfer-Encoding: chunked\r\n");
  Feed(headers, "\r\n");
  EXPECT_TRUE(headers.IsComplete());
  EXPECT_EQ(headers.GetContentLength(), 0u);
}

}  // namespace
