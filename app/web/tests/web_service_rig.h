// What the web-service client's tests share: the TLS test server with its
// certificates and a call script, and the client's session opened on it
// (host "127.0.0.1:<port>", the test authority as the only trust).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/web/rw_web.h"
#include "app/web/tests/test_certificates.h"
#include "app/web/tests/web_test_server.h"
#include "foundation/qv_buffer.h"
#include "foundation/qv_json.h"
#include "foundation/tests/temp_folder.h"

typedef std::vector<std::pair<std::string, std::string>> QueryPairs;

constexpr char kTestAppName[] = "Ironwake Vorn";
constexpr char kTestAppVersion[] = "1.0.2";
constexpr char kTestApiKey[] = "key-7f3a-public";

class WebServiceRig : public ::testing::Test {
 public:
  // The user agent the client sends, from the running system's version.
  static std::string ExpectedUserAgent() {
    uint32_t major = 0;
    uint32_t minor = 0;
    const QvString system = RwWeb::GetOSNameAndVersion(&major, &minor);
    return std::string(kTestAppName) + "/" + kTestAppVersion + " (" + system.CStr() + " " +
           std::to_string(major) + "." + std::to_string(minor) + ") Vantrel_WWW/0.1";
  }
  static std::string SystemVersion() {
    uint32_t major = 0;
    uint32_t minor = 0;
    RwWeb::GetOSNameAndVersion(&major, &minor);
    return std::to_string(major) + "." + std::to_string(minor);
  }

 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    ASSERT_TRUE(certificates_.Make(folder_.Path()));
    WriteScript("{}");
    ASSERT_TRUE(server_.Start(certificates_.serverCert, certificates_.serverKey, folder_.Path(), ScriptPath()));
    RwWeb::OpenSession(kTestAppName, kTestAppVersion, kTestApiKey, ServiceHost().c_str(),
                       certificates_.caFile.c_str());
    web_ = RwWeb::GetInstance();
    web_->SetToken("");
    web_->SetVerbosity(0);
  }
  void TearDown() override {
    while (RwWeb::GetSessionCount() > 0) RwWeb::CloseSession();
  }

  std::string ServiceHost() const { return "127.0.0.1:" + std::to_string(server_.Port()); }
  std::string ScriptPath() const { return folder_.Sub("script.json"); }
  void WriteScript(const std::string& json) const { ASSERT_TRUE(folder_.WriteText("script.json", json)); }

  // JSON text of a string (the tests' texts need only these escapes).
  static std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }
  static std::string PairsJson(const QueryPairs& pairs) {
    std::string out = "[";
    for (const auto& [key, value] : pairs) {
      if (out.size() > 1) out += ", ";
      out += "[" + Quoted(key) + ", " + Quoted(value) + "]";
    }
    return out + "]";
  }

  // Every call the server saw, each without problems; the count of calls.
  int CheckedCalls() const {
    int calls = 0;
    for (const std::string& line : server_.CheckLines()) {
      QvBuffer text;
      text.Append(line.data(), line.size());
      QvVariant check;
      EXPECT_TRUE(QvJson::Parse(text, check)) << line;
      EXPECT_EQ(check.MemberConst("problems").GetCount(), 0u) << line;
      ++calls;
    }
    return calls;
  }

  TempFolder folder_;
  TestCertificates certificates_;
  WebTestServer server_{folder_.Path(), "service"};
  RwWeb* web_ = nullptr;
};
