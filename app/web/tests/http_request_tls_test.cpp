#include <string>

#include "app/web/tests/http_test_rig.h"
#include "app/web/tests/test_certificates.h"

namespace {

// Three TLS servers beside the plain one: a certificate from the test
// authority, one from another authority and one for another name.
class HttpRequestTlsTest : public HttpTestRig {
 protected:
  void SetUp() override {
    HttpTestRig::SetUp();
    ASSERT_TRUE(certificates_.Make(folder_.Path()));
    ASSERT_TRUE(trusted_.Start(certificates_.serverCert, certificates_.serverKey));
    ASSERT_TRUE(otherAuthority_.Start(certificates_.otherCaCert, certificates_.otherCaKey));
    ASSERT_TRUE(otherName_.Start(certificates_.otherNameCert, certificates_.otherNameKey));
    QvHttpRequest::OpenSharedSession(kTestUserAgent, certificates_.caFile.c_str());
  }

  TestCertificates certificates_;
  WebTestServer trusted_{folder_.Path(), "trusted"};
  WebTestServer otherAuthority_{folder_.Path(), "other-authority"};
  WebTestServer otherName_{folder_.Path(), "other-name"};
};

TEST_F(HttpRequestTlsTest, TheTestAuthoritysServerAnswers) {
  EXPECT_EQ(SendText(trusted_.Url("/ok")), "hello");
  QvHttpRequest request(trusted_.Url("/bytes/50000").c_str(), false);
  EXPECT_EQ(request.DownloadToFile(folder_.Sub("tls.bin").c_str()), 0);
  EXPECT_EQ(folder_.ReadText("tls.bin").size(), 50000u);
}

TEST_F(HttpRequestTlsTest, ACertificateFromAnotherAuthorityIsRefused) {
  EXPECT_EQ(SendText(otherAuthority_.Url("/ok")), "!HTTP Request error.");
  QvHttpRequest request(otherAuthority_.Url("/ok").c_str(), false);
  EXPECT_EQ(request.DownloadToFile(folder_.Sub("refused.bin").c_str()), -12000);
}

TEST_F(HttpRequestTlsTest, ACertificateForAnotherNameIsRefused) {
  EXPECT_EQ(SendText(otherName_.Url("/ok")), "!HTTP Request error.");
}

TEST_F(HttpRequestTlsTest, TheSystemStoreDoesNotTrustTheTestAuthority) {
  QvHttpRequest::OpenSharedSession(kTestUserAgent);
  EXPECT_EQ(SendText(trusted_.Url("/ok")), "!HTTP Request error.");
}

TEST_F(HttpRequestTlsTest, NoEnvironmentVariableTurnsVerificationOff) {
  ::setenv("CURL_CA_BUNDLE", certificates_.otherCaCert.c_str(), 1);
  ::setenv("SSL_CERT_FILE", folder_.Sub("ca2.pem").c_str(), 1);
  ::setenv("CURL_INSECURE", "1", 1);
  EXPECT_EQ(SendText(otherAuthority_.Url("/ok")), "!HTTP Request error.");
  ::unsetenv("CURL_CA_BUNDLE");
  ::unsetenv("SSL_CERT_FILE");
  ::unsetenv("CURL_INSECURE");
}

}  // namespace
