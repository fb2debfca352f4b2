/*
 * Checks the RwWeb client's text handling without a server: building addresses and query strings,
 * reading replies, mapping error numbers, cutting down release lists and hiding secrets in log
 * text. The fixture configures the client from GetInstance afresh before each test, because
 * several tests change its host, name or token and leave it so. The functions called on the class
 * itself need no such state and are tested without the fixture. Case tables feed the parameterised
 * suites, and a case's name becomes the end of its test's name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/utilities/tests/shell_stub.h"
#include "app/web/rw_web.h"
#include "app/web/rw_web_log_text.h"
#include "app/web/rw_web_settings.h"
#include "foundation/qv_buffer.h"

namespace {

class RwWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    web_ = RwWeb::GetInstance();
    web_->Configure("Ironwake Vorn", "1.0.2", "public-key", "h");
    // The token is set again here because CommonParametersCarryTheKeyOrTheToken puts "tok" into
    // the same client.
    web_->SetToken("");
  }

  RwWeb* web_ = nullptr;
};

TEST_F(RwWebTest, BaseUrlsWithAndWithoutPort) {
  EXPECT_STREQ(web_->BuildBaseUrl(true, true).CStr(), "https://h/api/rest/v1/");
  EXPECT_STREQ(web_->BuildBaseUrl(true, false).CStr(), "https://h/api/rest/v1");
  EXPECT_STREQ(web_->BuildBaseUrl(false, true).CStr(), "https://h/");
  EXPECT_STREQ(web_->BuildBaseUrl(false, false).CStr(), "https://h");
  web_->Configure("a", "1", "", "h:8080");
  EXPECT_STREQ(web_->BuildBaseUrl(true, true).CStr(), "https://h:8080/api/rest/v1/");
}

struct HostCase {
  const char* name;
  const char* given;
  const char* host;
  // 0 means that no port was split off.
  int32_t port;
};

// WithParamInterface is used because RwWebTest already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class RwWebHostTest : public RwWebTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(RwWebHostTest, SplitsAPortOffTheHost) {
  web_->Configure("a", "1", "", GetParam().given);
  EXPECT_STREQ(web_->GetHost().CStr(), GetParam().host);
  EXPECT_EQ(web_->GetPort(), GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, RwWebHostTest,
    ::testing::Values(HostCase{"Loopback", "127.0.0.1:4443", "127.0.0.1", 4443},
                      HostCase{"NoPort", "service.ironwake.invalid", "service.ironwake.invalid", 0},
                      HostCase{"EmptyIsTheDefault", "", kRwWebDefaultHost, 0},
                      HostCase{"PortNotANumber", "h:80x", "h:80x", 0},
                      HostCase{"PortOutOfRange", "h:65536", "h:65536", 0}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

struct EncodeCase {
  const char* name;
  const char* text;
  const char* encoded;
};

class RwWebEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(RwWebEncodeTest, EncodesEveryByteButTheUnreserved) {
  EXPECT_STREQ(RwWeb::UrlEncode(GetParam().text).CStr(), GetParam().encoded);
}

// Encoding goes byte by byte with upper-case hex digits, so the two UTF-8 bytes of one accented
// letter give two escapes, "%C3%A9". The tilde is escaped although many encoders leave it alone,
// while * ! ' ( ) pass through.
INSTANTIATE_TEST_SUITE_P(
    Texts, RwWebEncodeTest,
    ::testing::Values(EncodeCase{"Space", "a b", "a%20b"}, EncodeCase{"Slash", "/", "%2F"},
                      EncodeCase{"EAcute", "\xC3\xA9", "%C3%A9"}, EncodeCase{"Tilde", "~", "%7E"},
                      EncodeCase{"Unreserved", "azAZ09_-.*!'()", "azAZ09_-.*!'()"},
                      EncodeCase{"Separators", "a=1&b", "a%3D1%26b"}, EncodeCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

TEST(RwWebQueryTest, MembersInAscendingKeyOrderEncoded) {
  QvVariant params;
  params.MakeDictionary();
  // The keys go in unsorted, as osver, count, lang, so the expected string shows that the order
  // comes from the key names and not from insertion.
  params.Member("osver") = QvVariant::FromCString("6.1");
  params.Member("count") = QvVariant(uint32_t{3});
  params.Member("lang") = QvVariant::FromCString("eng lish");
  EXPECT_STREQ(RwWeb::BuildQueryString(params).CStr(), "count=3&lang=eng%20lish&osver=6.1");
  // Only a dictionary has named members to write; an array or a plain number gives an empty
  // string.
  QvVariant list;
  list.MakeArray();
  EXPECT_STREQ(RwWeb::BuildQueryString(list).CStr(), "");
  EXPECT_STREQ(RwWeb::BuildQueryString(QvVariant(uint32_t{5})).CStr(), "");
}

// A request identifies itself by either the key or the token: once a token is set, it takes the
// place of apikey.
TEST_F(RwWebTest, CommonParametersCarryTheKeyOrTheToken) {
  QvVariant params;
  params.MakeDictionary();
  ASSERT_TRUE(web_->AddCommonParameters("m", params));
  EXPECT_STREQ(RwWeb::BuildQueryString(params).CStr(),
               "apikey=public-key&appname=Ironwake%20Vorn&appver=1.0.2&format=json");
  web_->SetToken("tok");
  // A fresh dictionary is needed, as params still holds the apikey entry from the first call.
  QvVariant withToken;
  withToken.MakeDictionary();
  ASSERT_TRUE(web_->AddCommonParameters("m", withToken));
  EXPECT_STREQ(RwWeb::BuildQueryString(withToken).CStr(), "appname=Ironwake%20Vorn&appver=1.0.2&format=json&token=tok");
}

TEST_F(RwWebTest, CommonParametersNeedNameAndVersion) {
  QvVariant params;
  params.MakeDictionary();
  web_->Configure("", "1", "", "h");
  EXPECT_FALSE(web_->AddCommonParameters("m", params));
  EXPECT_EQ(web_->GetLastErrorCode(), -2001);
  EXPECT_STREQ(web_->GetLastErrorText().CStr(), "No app name specified.");
  web_->Configure("a", "", "", "h");
  EXPECT_FALSE(web_->AddCommonParameters("m", params));
  EXPECT_EQ(web_->GetLastErrorCode(), -2002);
  // Both refused calls left the dictionary as it was, so a caller does not end up with half of the
  // parameters.
  EXPECT_EQ(params.GetCount(), 0u);
}

// The std::string constructor can repeat just a single byte, so texts of two-byte characters are
// built here. A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

struct ReplyCase {
  const char* name;
  // Owned text rather than a pointer, because the long replies are put together at run time.
  std::string reply;
  bool ok;
  int32_t code;
  // The service's text is kept up to 512 bytes and is not cut inside a UTF-8 character. In
  // LongTextCutOnACharacter it is "w" and 300 two-byte characters, 601 bytes; byte 512 would be
  // the first half of a character, so "w" and 255 characters remain, 511 bytes.
  std::string text;
};

class RwWebParseTest : public RwWebTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(RwWebParseTest, GivesTheDataOrTheCodeAndText) {
  QvBuffer reply;
  reply.Append(GetParam().reply.data(), GetParam().reply.size());
  // Starts with a value, so that a failing parse which merely left the result alone would be
  // caught by the check for an empty variant below.
  QvVariant result(uint32_t{99});
  EXPECT_EQ(web_->ParseResponse("m", &reply, result), GetParam().ok);
  EXPECT_EQ(web_->GetLastErrorCode(), GetParam().code);
  EXPECT_EQ(std::string(web_->GetLastErrorText().CStr()), GetParam().text);
  if (!GetParam().ok) {
    EXPECT_EQ(result.GetType(), kQvVariantEmpty);
  }
}

// Success needs the exact status text "OK" and some data: null, an empty text or a missing member
// count as no data, -2006, but an empty object is accepted. Otherwise the code member, a number or
// short decimal text, goes through the service mapping, so 73 gives -2101 and "9996" gives -2103.
// Unknown or unreadable codes give -2100. The fallback text "Unknown web error." appears when
// there is no result object at all.
INSTANTIATE_TEST_SUITE_P(
    Replies, RwWebParseTest,
    ::testing::Values(
        ReplyCase{"Empty", "", false, -2006, "No data received."},
        ReplyCase{"NotJson", "<html>", false, -2003, "Malformed JSON data."},
        ReplyCase{"StatusInLowerCase", R"({"result": {"status": "ok", "data": 1}})", false, -2100, ""},
        ReplyCase{"ServiceNumberAsText", R"({"result": {"status": "FAIL", "code": "9996", "string": "x"}})",
                  false, -2103, "x"},
        ReplyCase{"ServiceNumber", R"({"result": {"status": "FAIL", "code": 73, "string": "expired"}})", false,
                  -2101, "expired"},
        ReplyCase{"UnknownServiceNumber", R"({"result": {"status": "FAIL", "code": 12345}})", false, -2100, ""},
        ReplyCase{"CodeTextTooLong", R"({"result": {"code": "000000009996"}})", false, -2100, ""},
        ReplyCase{"CodeNotANumber", R"({"result": {"code": "99x6", "string": 5}})", false, -2100, ""},
        ReplyCase{"StatusNotAString", R"({"result": {"status": true, "data": 1}})", false, -2100, ""},
        ReplyCase{"DataMissing", R"({"result": {"status": "OK"}})", false, -2006, "No data received."},
        ReplyCase{"DataNull", R"({"result": {"status": "OK", "data": null}})", false, -2006, "No data received."},
        ReplyCase{"DataEmptyText", R"({"result": {"status": "OK", "data": ""}})", false, -2006,
                  "No data received."},
        ReplyCase{"DataEmptyObject", R"({"result": {"status": "OK", "data": {}}})", true, 0, ""},
        ReplyCase{"RootArray", R"([{"result": {"status": "OK", "data": 1}}])", false, -2100, "Unknown web error."},
        ReplyCase{"ResultNotAnObject", R"({"result": "OK"})", false, -2100, "Unknown web error."},
        ReplyCase{"LongTextCut", R"({"result": {"code": 9995, "string": ")" + std::string(2000, 'w') + "\"}}",
                  false, -2121, std::string(512, 'w')},
        ReplyCase{"LongTextCutOnACharacter",
                  R"({"result": {"code": 9995, "string": "w)" + Repeat("\xC3\xA9", 300) + "\"}}", false, -2121,
                  "w" + Repeat("\xC3\xA9", 255)}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(RwWebTest, ADeepReplyIsRefusedAsNotJson) {
  // The brackets balance, so the nesting depth alone is the reason for refusal. A parser that
  // recursed this far without a limit could run out of stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  QvBuffer reply;
  reply.Append(deep.data(), deep.size());
  QvVariant result;
  EXPECT_FALSE(web_->ParseResponse("m", &reply, result));
  EXPECT_EQ(web_->GetLastErrorCode(), -2003);
}

TEST(RwWebErrorsTest, ServiceNumbersMapToClientCodes) {
  // Pairs of service number and client code. The rows from 0 on have no code of their own: 65, 79
  // and 15880 lie right beside mapped numbers, and -73 shows that the sign matters, since 73 maps
  // to -2101.
  const int32_t table[][2] = {{66, -2104},    {72, -2110},    {73, -2101},    {74, -2102},    {75, -2111},
                              {78, -2114},    {330, -2119},   {331, -2120},   {7718, -2122},  {9995, -2121},
                              {9996, -2103},  {15876, -2115}, {15879, -2118}, {0, -2100},     {65, -2100},
                              {79, -2100},    {15880, -2100}, {-73, -2100}};
  // The number is printed with a failure, since the loop would not otherwise tell which row it
  // was.
  for (const auto& row : table) EXPECT_EQ(RwWeb::MapServerError(row[0]), row[1]) << row[0];
  EXPECT_STREQ(RwWeb::GetErrorText(-2004), "HTTP Error.");
  EXPECT_STREQ(RwWeb::GetErrorText(-2000), "Unable to contact server.");
  EXPECT_STREQ(RwWeb::GetErrorText(-2007), "Unknown web error.");
  EXPECT_STREQ(RwWeb::GetErrorText(0), "");
}

// With asArray false, "releases" becomes a dictionary and count is not used.
QvVariant ReleaseData(uint32_t count, bool asArray) {
  QvVariant data;
  data.MakeDictionary();
  // A reference into data, so what is stored through it below ends up in the returned variant.
  QvVariant& releases = data.Member("releases");
  if (!asArray) {
    releases.MakeDictionary();
    return data;
  }
  releases.MakeArray();
  for (uint32_t i = 0; i < count; ++i) {
    QvVariant release;
    release.MakeDictionary();
    release.Member("id") = QvVariant(i);
    release.Member("product") = QvVariant::FromCString("Vorn");
    releases.GetArray()->Append(release);
  }
  return data;
}

// From 40 records the first 16 stay in their order, ids 0 to 15. Each product text "Vorn" is
// replaced by the unsigned number 0, so the type is checked as well as the value.
TEST(RwWebReleasesTest, KeepsAtMostSixteenEachWithProductZero) {
  QvVariant releases;
  RwWeb::CollectReleases(ReleaseData(40, true), releases);
  ASSERT_EQ(releases.GetCount(), 16u);
  for (uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(releases.ElementAtConst(i).MemberConst("id").ToUInt32(), i);
    EXPECT_EQ(releases.ElementAtConst(i).MemberConst("product").GetType(), kQvVariantUInt32);
    EXPECT_EQ(releases.ElementAtConst(i).MemberConst("product").ToUInt32(), 0u);
  }
}

TEST(RwWebReleasesTest, ANonArrayGivesNoneAndOtherElementsPassAsTheyAre) {
  QvVariant releases;
  RwWeb::CollectReleases(ReleaseData(0, false), releases);
  EXPECT_EQ(releases.GetType(), kQvVariantArray);
  EXPECT_EQ(releases.GetCount(), 0u);
  QvVariant data = ReleaseData(1, true);
  data.Member("releases").GetArray()->Append(QvVariant::FromCString("not a record"));
  // The same output variant serves all three calls. Its counts of 0, 2 and 0 show that a call
  // replaces earlier contents instead of adding to them.
  RwWeb::CollectReleases(data, releases);
  ASSERT_EQ(releases.GetCount(), 2u);
  EXPECT_STREQ(releases.ElementAtConst(1).GetString().CStr(), "not a record");
  RwWeb::CollectReleases(QvVariant::FromCString("x"), releases);
  EXPECT_EQ(releases.GetCount(), 0u);
}

TEST(RwWebLogTextTest, SecretsAreRedactedInUrlsAndParameters) {
  EXPECT_STREQ(RwWebRedactQuery("https://h/api?apikey=K&appname=a&token=T&usid=U").CStr(),
               "https://h/api?apikey=<redacted>&appname=a&token=<redacted>&usid=<redacted>");
  EXPECT_STREQ(RwWebRedactQuery("https://h/api").CStr(), "https://h/api");
  // Names are matched whole: "tokens" merely begins like "token" and keeps its value.
  EXPECT_STREQ(RwWebRedactParameters("a=1&token=T&tokens=x").CStr(), "a=1&token=<redacted>&tokens=x");
}

TEST_F(RwWebTest, SupportPageUrls) {
  EXPECT_STREQ(web_->BuildWebPageUrl(3, 61).CStr(), "https://h/dispatch/?page=support&appid=61");
  // An appid of 0 is left out of the address, and a page number without an address, such as 2,
  // gives an empty string.
  EXPECT_STREQ(web_->BuildWebPageUrl(3, 0).CStr(), "https://h/dispatch/?page=support");
  EXPECT_STREQ(web_->BuildWebPageUrl(2, 61).CStr(), "");
}

// Each case ends with a page that does open, so a refused one shows as
// missing from the log rather than as a race with the opener. The openers
// run on their own, so the log's order is theirs: compared sorted.
TEST_F(RwWebTest, PagesOpenInTheDesktopsBrowserAndOnlyHttpsAddresses) {
  QvShellStub stub;
  EXPECT_TRUE(web_->OpenWebPage(3, 61));
  // Page 2 has no address, as SupportPageUrls shows, so there is nothing to open and the call
  // reports false.
  EXPECT_FALSE(web_->OpenWebPage(2, 61));
  EXPECT_FALSE(RwWeb::OpenUrlInBrowser(QvString("http://h/dispatch/?page=support")));
  EXPECT_FALSE(RwWeb::OpenUrlInBrowser(QvString("/etc/os-release")));
  EXPECT_TRUE(RwWeb::OpenUrlInBrowser(QvString("https://h/end")));
  const QvShellStub::Calls expected = {{"https://h/dispatch/?page=support&appid=61"}, {"https://h/end"}};
  QvShellStub::Calls opened = stub.WaitFor(2);
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, expected);
}

TEST(RwWebSystemTest, TheSystemIsLinuxWithItsReleaseNumbers) {
  uint32_t major = 99;
  uint32_t minor = 99;
  EXPECT_STREQ(RwWeb::GetOSNameAndVersion(&major, &minor).CStr(), "Linux");
  // The release numbers depend on the machine running the test, so they are held to bounds only.
  EXPECT_GE(major, 2u);
  EXPECT_LT(minor, 1000u);
}

}  // namespace
