#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "app/web/tests/web_service_rig.h"

namespace {

using RwWebServiceTest = WebServiceRig;

// The release-list query the client must send, in the order it sends it.
QueryPairs ReleaseListQuery(const std::string& productsId, const std::string& secretName = "apikey",
                            const std::string& secret = kTestApiKey) {
  QueryPairs pairs;
  if (secretName == "apikey") pairs.push_back({"apikey", secret});
  pairs.insert(pairs.end(), {{"appname", kTestAppName},
                             {"appver", kTestAppVersion},
                             {"count", "3"},
                             {"format", "json"},
                             {"lang", "eng"},
                             {"osname", "Linux"},
                             {"osver", WebServiceRig::SystemVersion()},
                             {"products_id", productsId}});
  if (secretName == "token") pairs.push_back({"token", secret});
  return pairs;
}

std::string ReleasesReply(int count) {
  std::string releases;
  for (int i = 0; i < count; ++i) {
    if (i > 0) releases += ", ";
    releases += R"({"id": )" + std::to_string(i + 1) + R"(, "version": "1.0)" + std::to_string(i % 10) +
                R"(", "product": "Vorn"})";
  }
  return R"({"result": {"status": "OK", "data": {"releases": [)" + releases + "]}}}";
}

TEST_F(RwWebServiceTest, TheReleaseListCarriesTheSortedEncodedQuery) {
  WriteScript(R"({"release/list": {"expect": )" + PairsJson(ReleaseListQuery("all")) + R"(, "user_agent": )" +
              Quoted(ExpectedUserAgent()) + R"(, "reply": )" + ReleasesReply(2) + "}}");
  QvVariant releases;
  ASSERT_TRUE(web_->ListReleases(0, "", "eng", releases)) << web_->GetLastErrorText().CStr();
  EXPECT_EQ(web_->GetLastErrorCode(), 0);
  ASSERT_EQ(releases.GetCount(), 2u);
  EXPECT_EQ(releases.ElementAtConst(1).MemberConst("id").ToUInt32(), 2u);
  EXPECT_EQ(releases.ElementAtConst(1).MemberConst("product").ToUInt32(), 0u);
  EXPECT_EQ(CheckedCalls(), 1);
}

TEST_F(RwWebServiceTest, AProductIdAndABuildStringGoIntoTheQuery) {
  QueryPairs pairs = ReleaseListQuery("61");
  pairs.insert(pairs.begin() + 3, {"build_string", "b 7/x"});
  WriteScript(R"({"release/list": {"expect": )" + PairsJson(pairs) + R"(, "reply": )" + ReleasesReply(1) + "}}");
  QvVariant releases;
  ASSERT_TRUE(web_->ListReleases(61, "b 7/x", "eng", releases));
  EXPECT_EQ(CheckedCalls(), 1);
}

TEST_F(RwWebServiceTest, ASessionTokenReplacesTheKey) {
  web_->SetToken("session-token-91");
  WriteScript(R"({"release/list": {"expect": )" + PairsJson(ReleaseListQuery("all", "token", "session-token-91")) +
              R"(, "reply": )" + ReleasesReply(1) + "}}");
  QvVariant releases;
  ASSERT_TRUE(web_->ListReleases(0, "", "eng", releases));
  EXPECT_EQ(CheckedCalls(), 1);
}

TEST_F(RwWebServiceTest, AtMostSixteenReleasesAreKept) {
  WriteScript(R"({"release/list": {"reply": )" + ReleasesReply(40) + "}}");
  QvVariant releases;
  ASSERT_TRUE(web_->ListReleases(0, "", "eng", releases));
  EXPECT_EQ(releases.GetCount(), 16u);
}

TEST_F(RwWebServiceTest, ANonArrayReleasesMemberGivesNoReleases) {
  WriteScript(R"({"release/list": {"reply": {"result": {"status": "OK", "data": {"releases": {"id": 1}}}}}})");
  QvVariant releases;
  ASSERT_TRUE(web_->ListReleases(0, "", "eng", releases));
  EXPECT_EQ(releases.GetType(), kQvVariantArray);
  EXPECT_EQ(releases.GetCount(), 0u);
}

struct FailureCase {
  const char* name;
  const char* script;  // the release/list call's entry
  int32_t code;
  const char* text;
};

class RwWebFailureTest : public WebServiceRig, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RwWebFailureTest, TheServicesFailureShapesGiveTheirCodes) {
  WriteScript(std::string(R"({"release/list": )") + GetParam().script + "}");
  QvVariant releases;
  EXPECT_FALSE(web_->ListReleases(0, "", "eng", releases));
  EXPECT_EQ(web_->GetLastErrorCode(), GetParam().code);
  EXPECT_STREQ(web_->GetLastErrorText().CStr(), GetParam().text);
  EXPECT_EQ(releases.GetCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RwWebFailureTest,
    ::testing::Values(
        FailureCase{"NotJson", R"({"raw": "<html>busy</html>"})", -2003, "Malformed JSON data."},
        FailureCase{"ServiceError", R"({"reply": {"result": {"status": "FAIL", "code": "9996", "string": "x"}}})",
                    -2103, "x"},
        FailureCase{"NoData", R"({"reply": {"result": {"status": "OK"}}})", -2006, "No data received."},
        FailureCase{"RootArray", R"({"reply": [1, 2]})", -2100, "Unknown web error."},
        FailureCase{"EmptyBody", R"({"raw": ""})", -2004, "No valid content-length field."}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(RwWebServiceTest, APostCallSendsTheParametersAsItsFormBody) {
  WriteScript(R"({"echo": {"reply": {"result": {"status": "OK", "data": {"echoed": true}}}}})");
  QvVariant params;
  params.MakeDictionary();
  params.Member("note") = QvVariant::FromCString("a b&c");
  QvVariant result;
  ASSERT_TRUE(web_->CallMethod("echo", params, result)) << web_->GetLastErrorText().CStr();
  EXPECT_TRUE(result.MemberConst("echoed").ToBool());
  const std::vector<std::string> lines = server_.LogLines();
  ASSERT_EQ(lines.size(), 1u);
  QvBuffer text;
  text.Append(lines[0].data(), lines[0].size());
  QvVariant request;
  ASSERT_TRUE(QvJson::Parse(text, request));
  EXPECT_STREQ(request.MemberConst("method").GetString().CStr(), "POST");
  EXPECT_STREQ(request.MemberConst("path").GetString().CStr(), "/api/rest/v1/echo");
  EXPECT_EQ(std::string(request.MemberConst("body").GetString().CStr()),
            std::string("apikey=") + kTestApiKey + "&appname=Ironwake%20Vorn&appver=1.0.2&format=json&note=a%20b%26c");
  bool typed = false;
  const QvVariant& headers = request.MemberConst("headers");
  for (uint32_t i = 0; i < headers.GetCount(); ++i) {
    const QvVariant& header = headers.ElementAtConst(i);
    if (header.ElementAtConst(0).GetString().Equals("Content-Type")) {
      EXPECT_STREQ(header.ElementAtConst(1).GetString().CStr(), "application/x-www-form-urlencoded; charset:utf-8");
      typed = true;
    }
  }
  EXPECT_TRUE(typed);
}

TEST_F(RwWebServiceTest, NoNameOrVersionSendsNothing) {
  web_->Configure("", kTestAppVersion, kTestApiKey, ServiceHost().c_str());
  QvVariant releases;
  EXPECT_FALSE(web_->ListReleases(0, "", "eng", releases));
  EXPECT_EQ(web_->GetLastErrorCode(), -2001);
  web_->Configure(kTestAppName, "", kTestApiKey, ServiceHost().c_str());
  EXPECT_FALSE(web_->ListReleases(0, "", "eng", releases));
  EXPECT_EQ(web_->GetLastErrorCode(), -2002);
  EXPECT_TRUE(server_.LogLines().empty());
}

TEST_F(RwWebServiceTest, OnlyTheLastCloseClosesTheSession) {
  WriteScript(R"({"release/list": {"reply": )" + ReleasesReply(1) + "}}");
  // A second open neither reopens nor reconfigures.
  RwWeb::OpenSession("Other", "9", "other-key", "elsewhere.ironwake.invalid");
  EXPECT_EQ(RwWeb::GetSessionCount(), 2);
  EXPECT_STREQ(web_->GetHost().CStr(), "127.0.0.1");
  QvVariant releases;
  EXPECT_TRUE(web_->ListReleases(0, "", "eng", releases));
  RwWeb::CloseSession();
  EXPECT_TRUE(web_->ListReleases(0, "", "eng", releases));
  RwWeb::CloseSession();
  EXPECT_EQ(RwWeb::GetSessionCount(), 0);
  EXPECT_FALSE(web_->ListReleases(0, "", "eng", releases));
  EXPECT_EQ(web_->GetLastErrorCode(), -2004);
  EXPECT_STREQ(web_->GetLastErrorText().CStr(), "Invalid handle.");
  RwWeb::CloseSession();  // unpaired: the count stays at 0
  EXPECT_EQ(RwWeb::GetSessionCount(), 0);
}

TEST_F(RwWebServiceTest, AReleaseDownloadsIntoTheFile) {
  web_->SetToken("session-token-91");
  WriteScript(R"({"getrelease": {"expect": [["rid", "4294967301"], ["usid", "session-token-91"]],
                  "raw": "installer bytes"}})");
  const std::string path = folder_.Sub("installer.bin");
  EXPECT_TRUE(web_->GetRelease(uint64_t{4294967301}, path.c_str(), nullptr));
  EXPECT_EQ(web_->GetLastErrorCode(), 0);
  EXPECT_EQ(folder_.ReadText("installer.bin"), "installer bytes");
  EXPECT_EQ(CheckedCalls(), 1);
}

TEST_F(RwWebServiceTest, ADownloadThatCannotBeSentIsAnHttpError) {
  web_->Configure(kTestAppName, kTestAppVersion, kTestApiKey, "127.0.0.1:1");
  EXPECT_FALSE(web_->GetRelease(1, folder_.Sub("never.bin").c_str(), nullptr));
  EXPECT_EQ(web_->GetLastErrorCode(), -2004);
  EXPECT_STREQ(web_->GetLastErrorText().CStr(), "HTTP Request error.");
}

// Standard error into a file for the time of the calls.
class StderrCapture {
 public:
  explicit StderrCapture(const std::string& path) {
    fflush(stderr);
    saved_ = ::dup(2);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrCapture() {
    fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST_F(RwWebServiceTest, DebugOutputNeverShowsTheSecrets) {
  WriteScript(R"({"release/list": {"raw": "not json"}, "getrelease": {"raw": "x"}})");
  web_->SetVerbosity(5);
  {
    StderrCapture capture(folder_.Sub("stderr.txt"));
    QvVariant releases;
    web_->ListReleases(0, "", "eng", releases);
    QvBuffer reply;
    QvVariant params;
    params.MakeDictionary();
    web_->AddCommonParameters("echo", params);
    web_->Post("echo", params, &reply);
    web_->Get(server_.Url("/ok?apikey=" + std::string(kTestApiKey)).c_str(), &reply);
    web_->SetToken("session-token-91");
    web_->ListReleases(0, "", "eng", releases);
    web_->GetRelease(7, folder_.Sub("r.bin").c_str(), nullptr);
  }
  const std::string output = folder_.ReadText("stderr.txt");
  EXPECT_NE(output.find("httpGet url: https://127.0.0.1"), std::string::npos) << output;
  EXPECT_NE(output.find("PARAMS TO POST: apikey=<redacted>&appname="), std::string::npos) << output;
  EXPECT_NE(output.find("DATA: hello"), std::string::npos) << output;
  EXPECT_NE(output.find("RwWeb ERROR: calling method release/list: -2003 - Malformed JSON data."), std::string::npos)
      << output;
  EXPECT_EQ(output.find(kTestApiKey), std::string::npos) << output;
  EXPECT_EQ(output.find("session-token-91"), std::string::npos) << output;
}

TEST_F(RwWebServiceTest, AtVerbosityZeroNothingIsWritten) {
  WriteScript(R"({"release/list": {"raw": "not json"}})");
  {
    StderrCapture capture(folder_.Sub("quiet.txt"));
    QvVariant releases;
    web_->ListReleases(0, "", "eng", releases);
  }
  EXPECT_EQ(folder_.ReadText("quiet.txt"), "");
}

}  // namespace
