// What the request tests share: a temporary folder, the plain test server
// and an open shared session for every test, restored limits afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/web/qv_http_request.h"
#include "app/web/tests/test_process.h"
#include "app/web/tests/web_test_server.h"
#include "foundation/qv_buffer.h"
#include "foundation/tests/temp_folder.h"

constexpr char kTestUserAgent[] = "IronwakeTest/1.0 (Linux 6.1) Vantrel_WWW/0.1";

class HttpTestRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    ASSERT_TRUE(server_.Start("", "", folder_.Path()));
    QvHttpRequest::OpenSharedSession(kTestUserAgent);
  }
  void TearDown() override {
    QvHttpRequest::CloseSharedSession();
    QvHttpRequest::SetLimits(QvHttpLimits());
  }

  // Send's outcome in one value: the reply text, or the error after "!".
  // replyBytes, when given, receives the reply buffer's length.
  static std::string SendText(const std::string& url, int method = 0, const std::string& body = "",
                              uint64_t* replyBytes = nullptr) {
    QvHttpRequest request(url.c_str(), false);
    QvBuffer reply;
    const bool ok = request.Send(method, body.empty() ? nullptr : body.data(),
                                 static_cast<uint32_t>(body.size()), &reply);
    if (replyBytes != nullptr) *replyBytes = reply.GetLength();
    if (!ok) return std::string("!") + request.GetLastError().CStr();
    return std::string(reinterpret_cast<const char*>(reply.GetBlock()), reply.GetLength());
  }

  // The request log check of check_request_log.py; 0 when it holds.
  int CheckLog(std::vector<std::string> checks) const {
    checks.insert(checks.begin(), {IW_PYTHON3, IW_CHECK_REQUEST_LOG, server_.LogPath()});
    return RunProgram(checks, folder_.Sub("check.out"));
  }
  std::string CheckOutput() const { return folder_.ReadText("check.out"); }

  TempFolder folder_;
  WebTestServer server_{folder_.Path(), "plain"};
};
