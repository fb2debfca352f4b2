/*
 * Runs QvHttpRequest against the rig's local server and checks replies, error texts, result codes
 * and the files left behind. Tables of cases cover the server's paths, the verbs and malformed
 * URLs; single tests cover progress, limits, headers, proxies, sessions and file handling.
 * SendText gives a reply as text, or "!" and the error, while CheckLog compares what the server
 * received and gives 0 when it matches. That second view shows what a reply alone cannot, such as
 * a redirect that was not followed.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/web/tests/http_test_rig.h"
#include "foundation/qv_digest.h"

namespace {

// One server path and what Send makes of it. The name becomes part of the test's name, so
// GoogleTest requires it to be unique and made of letters and digits.
struct SendCase {
  const char* name;
  const char* path;
  const char* outcome;  // the reply, or "!" and the error text
  uint64_t replyBytes;  // what the reply buffer holds afterwards
};

// A fixture of its own, since a parameterized fixture has one parameter type.
class HttpSendTest : public HttpTestRig, public ::testing::WithParamInterface<SendCase> {};

TEST_P(HttpSendTest, GivesTheReplyOrTheError) {
  uint64_t replyBytes = 0;
  EXPECT_EQ(SendText(server_.Url(GetParam().path), 0, "", &replyBytes), GetParam().outcome);
  // Checked apart from the outcome, because a failed call can still leave bytes in the buffer, as
  // the CutShort case does.
  EXPECT_EQ(replyBytes, GetParam().replyBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HttpSendTest,
    ::testing::Values(SendCase{"Length", "/ok", "hello", 5},
                      // The status is never looked at: a body with a length is a reply.
                      SendCase{"NotFoundWithBody", "/notfound", "missing", 7},
                      SendCase{"RedirectIsTheReply", "/redirect", "moved", 5},
                      SendCase{"ZeroLength", "/zero", "!No valid content-length field.", 0},
                      SendCase{"Chunked", "/chunked", "!No valid content-length field.", 0},
                      SendCase{"NoLengthNoBody", "/empty", "!No valid content-length field.", 0},
                      SendCase{"Oversize", "/oversize", "!Reply too large.", 0},
                      // What came before the break stays in the reply.
                      SendCase{"CutShort", "/cut/10000", "!Error reading from request.", 5000}),
    [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

// One server path and what DownloadToFile leaves. In these cases -12000 comes with an empty file,
// and -406 with the part that arrived before the read failed.
struct DownloadCase {
  const char* name;
  const char* path;
  int32_t result;
  const char* error;
  const char* file;  // what the file holds afterwards
};

class HttpDownloadTest : public HttpTestRig, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(HttpDownloadTest, GivesTheCodeTheErrorAndTheFile) {
  const std::string path = folder_.Sub("download.bin");
  // The file exists beforehand, so an expected "" shows that the old contents go even when the
  // reply is refused.
  ASSERT_TRUE(folder_.WriteText("download.bin", "old contents"));
  QvHttpRequest request(server_.Url(GetParam().path).c_str(), false);
  EXPECT_EQ(request.DownloadToFile(path.c_str()), GetParam().result);
  EXPECT_STREQ(request.GetLastError().CStr(), GetParam().error);
  EXPECT_EQ(folder_.ReadText("download.bin"), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HttpDownloadTest,
    ::testing::Values(DownloadCase{"Length", "/ok", 0, "", "hello"},
                      DownloadCase{"NotFoundWithBody", "/notfound", 0, "", "missing"},
                      DownloadCase{"ZeroLength", "/zero", -12000, "No valid content-length field.", ""},
                      DownloadCase{"Chunked", "/chunked", -12000, "No valid content-length field.", ""},
                      // Refused on its length: not one byte of the body is written.
                      DownloadCase{"Oversize", "/oversize", -12000, "Reply too large.", ""},
                      // The part that came stays.
                      DownloadCase{"CutShort", "/cut/20", -406, "Error reading from request.", "cccccccccc"}),
    [](const ::testing::TestParamInfo<DownloadCase>& info) { return std::string(info.param.name); });

using HttpRequestTest = HttpTestRig;

// What RecordProgress saw over one transfer, and when it is to stop it. The test owns it and
// passes its address as the context, so it must outlive the request's calls.
struct ProgressLog {
  int calls = 0;
  uint64_t lastSoFar = 0;
  uint64_t contentLength = 0;
  bool rising = true;
  // With -1 no call stops the transfer, because the count starts at 0 and goes up.
  int stopAfter = -1;  // answer false on this call
};

bool RecordProgress(uint64_t soFar, uint64_t contentLength, void* context) {
  auto* log = static_cast<ProgressLog*>(context);
  // Strictly greater: a call that repeats the last count, or a first call with 0, clears the flag
  // for good.
  log->rising = log->rising && soFar > log->lastSoFar;
  log->lastSoFar = soFar;
  log->contentLength = contentLength;
  // Counts first, then compares: with stopAfter 2 the first call gives 1 != 2, true, and the
  // second 2 != 2, false.
  return ++log->calls != log->stopAfter;
}

TEST_F(HttpRequestTest, ProgressCountsEveryBlockUpToTheLength) {
  QvHttpRequest request(server_.Url("/bytes/20000").c_str(), false);
  ProgressLog log;
  request.SetProgressCallback(RecordProgress, &log);
  QvBuffer reply;
  ASSERT_TRUE(request.Send(0, nullptr, 0, &reply));
  EXPECT_EQ(reply.GetLength(), 20000u);
  // 20000 / 4096 is 4.88, so at least five blocks are needed; short reads may make more.
  EXPECT_GE(log.calls, 5);  // blocks of at most 4096 bytes
  EXPECT_TRUE(log.rising);
  EXPECT_EQ(log.lastSoFar, 20000u);
  EXPECT_EQ(log.contentLength, 20000u);
}

TEST_F(HttpRequestTest, ProgressAnsweringFalseStopsADownloadAndDeletesTheFile) {
  const std::string path = folder_.Sub("stopped.bin");
  QvHttpRequest request(server_.Url("/bytes/100000").c_str(), false);
  ProgressLog log;
  log.stopAfter = 2;
  request.SetProgressCallback(RecordProgress, &log);
  EXPECT_EQ(request.DownloadToFile(path.c_str()), -6);
  EXPECT_STREQ(request.GetLastError().CStr(), "Download aborted by client.");
  // No further call comes after the one that answered false.
  EXPECT_EQ(log.calls, 2);
  // The file must be gone, unlike after a broken transfer, where the part that came stays.
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST_F(HttpRequestTest, ProgressAnsweringFalseStopsASend) {
  QvHttpRequest request(server_.Url("/bytes/100000").c_str(), false);
  ProgressLog log;
  // Stops at the first block already, so Send must fail although the server has more to give.
  log.stopAfter = 1;
  request.SetProgressCallback(RecordProgress, &log);
  QvBuffer reply;
  EXPECT_FALSE(request.Send(0, nullptr, 0, &reply));
  EXPECT_STREQ(request.GetLastError().CStr(), "Download aborted by client.");
}

TEST_F(HttpRequestTest, ALockedReplyDropsTheBodyButReadsItToTheEnd) {
  QvHttpRequest request(server_.Url("/ok").c_str(), false);
  QvBuffer reply;
  ASSERT_TRUE(reply.Append("xy", 2));
  // The lock keeps the buffer at its two bytes; the five of "hello" are dropped, yet Send still
  // reports success.
  reply.LockData();
  EXPECT_TRUE(request.Send(0, nullptr, 0, &reply));
  EXPECT_EQ(reply.GetLength(), 2u);
}

TEST_F(HttpRequestTest, AStalledReplyFailsAsARead) {
  QvHttpLimits limits;
  // One second keeps the test short, as each of the three stalled requests has to wait it out.
  limits.stallSeconds = 1;
  QvHttpRequest::SetLimits(limits);
  EXPECT_EQ(SendText(server_.Url("/stall")), "!Error reading from request.");
  // Silence before the reply's first line is a stalled read too.
  EXPECT_EQ(SendText(server_.Url("/silent")), "!Error reading from request.");
  QvHttpRequest request(server_.Url("/stall").c_str(), false);
  EXPECT_EQ(request.DownloadToFile(folder_.Sub("stalled.bin").c_str()), -406);
  // The single byte sent before the stall is kept, as with a connection that breaks.
  EXPECT_EQ(folder_.ReadText("stalled.bin"), "s");
}

TEST_F(HttpRequestTest, TheLimitsBoundReplyAndDownloadSizes) {
  QvHttpLimits limits;
  // The body of "/ok" is the five bytes of "hello": one too many for a reply, and exactly the most
  // for a download. The limit is thus inclusive, and six bytes are the first size refused.
  limits.maxReplyBytes = 4;
  limits.maxDownloadBytes = 5;
  QvHttpRequest::SetLimits(limits);
  EXPECT_EQ(SendText(server_.Url("/ok")), "!Reply too large.");
  QvHttpRequest fits(server_.Url("/ok").c_str(), false);
  EXPECT_EQ(fits.DownloadToFile(folder_.Sub("five.bin").c_str()), 0);
  QvHttpRequest over(server_.Url("/bytes/6").c_str(), false);
  EXPECT_EQ(over.DownloadToFile(folder_.Sub("six.bin").c_str()), -12000);
}

TEST_F(HttpRequestTest, HeadersArriveAsSentWithTheNoCachePairAndNothingElse) {
  QvHttpRequest request(server_.Url("/ok").c_str(), false);
  request.AddHeader("X-Ironwake-One", "first value");
  request.AddHeader("X-Ironwake-Two", "2");
  QvBuffer reply;
  ASSERT_TRUE(request.Send(0, nullptr, 0, &reply));
  // The port is part of the header because it is not the default one for http.
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server_.Port());
  EXPECT_EQ(CheckLog({"--count", "1", "--method", "GET", "--headers", host,
                      std::string("User-Agent: ") + kTestUserAgent, "X-Ironwake-One: first value",
                      "X-Ironwake-Two: 2", "Pragma: no-cache", "Cache-Control: no-cache"}),
            0)
      << CheckOutput();
}

TEST_F(HttpRequestTest, ARedirectIsNotFollowed) {
  EXPECT_EQ(SendText(server_.Url("/redirect")), "moved");
  // One logged request shows that the redirect's target was not asked for.
  EXPECT_EQ(CheckLog({"--count", "1"}), 0) << CheckOutput();
}

// A method number and the verb it must send. The row with 7 stands for numbers outside 0 to 2,
// which send GET.
struct MethodCase {
  const char* name;
  int method;
  const char* verb;
};

class HttpMethodTest : public HttpTestRig, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(HttpMethodTest, SendsTheVerbAndTheBody) {
  // The server's "/echo" answers with the verb, a space and the body, so the reply shows what
  // arrived; the log is checked as well. The GET cases carry the body too.
  EXPECT_EQ(SendText(server_.Url("/echo"), GetParam().method, "a=1&b=2"), std::string(GetParam().verb) + " a=1&b=2");
  EXPECT_EQ(CheckLog({"--method", GetParam().verb, "--body", "a=1&b=2"}), 0) << CheckOutput();
}

INSTANTIATE_TEST_SUITE_P(Methods, HttpMethodTest,
                         ::testing::Values(MethodCase{"Get", 0, "GET"}, MethodCase{"Post", 1, "POST"},
                                           MethodCase{"Put", 2, "PUT"}, MethodCase{"OtherIsGet", 7, "GET"}),
                         [](const ::testing::TestParamInfo<MethodCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(HttpRequestTest, APostWithoutBodySendsAnEmptyOne) {
  // The reply ends at the space after the verb, since the body is empty.
  EXPECT_EQ(SendText(server_.Url("/echo"), 1), "POST ");
}

// A port nothing listens on: bound once, then let go.
int ClosedPort() {
  // The address keeps port 0, which lets the kernel choose a free port; getsockname then reads
  // which one it was.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST_F(HttpRequestTest, ProxyVariablesChangeNothing) {
  // A proxy that would refuse the connection: were one of the variables obeyed, the request would
  // fail instead of giving "hello".
  const std::string proxy = "http://127.0.0.1:" + std::to_string(ClosedPort());
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    ::setenv(name, proxy.c_str(), 1);
  }
  EXPECT_EQ(SendText(server_.Url("/ok")), "hello");
  // The environment belongs to the whole process, so the variables are removed before other tests
  // run.
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
}

TEST_F(HttpRequestTest, ARefusedConnectionIsARequestError) {
  const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok";
  EXPECT_EQ(SendText(url), "!HTTP Request error.");
  QvHttpRequest request(url.c_str(), false);
  // The download reports a refused connection with the same code as a refused length; the error
  // text tells them apart.
  EXPECT_EQ(request.DownloadToFile(folder_.Sub("refused.bin").c_str()), -12000);
  EXPECT_STREQ(request.GetLastError().CStr(), "HTTP Request error.");
}

class HttpBadUrlTest : public HttpTestRig, public ::testing::WithParamInterface<const char*> {};

// Both ways of running a request must fail alike, each with a request of its own.
TEST_P(HttpBadUrlTest, GivesAnInvalidHandle) {
  EXPECT_EQ(SendText(GetParam()), "!Invalid handle.");
  QvHttpRequest request(GetParam(), false);
  EXPECT_EQ(request.DownloadToFile(folder_.Sub("bad.bin").c_str()), -12000);
  EXPECT_STREQ(request.GetLastError().CStr(), "Invalid handle.");
}

// Empty text, text without a scheme, schemes other than http, missing hosts and an unclosed IPv6
// bracket.
INSTANTIATE_TEST_SUITE_P(Urls, HttpBadUrlTest,
                         ::testing::Values("", "not a url", "ftp://127.0.0.1/file", "file:///etc/passwd",
                                           "http://", "http://:80/", "http://[::1"));

TEST_F(HttpRequestTest, WithoutASessionEveryCallIsAnInvalidHandle) {
  // Closed before the request is made, so the request has no session from the start; the next test
  // closes it afterwards.
  QvHttpRequest::CloseSharedSession();
  EXPECT_EQ(SendText(server_.Url("/ok")), "!Invalid handle.");
  QvHttpRequest request(server_.Url("/ok").c_str(), false);
  EXPECT_EQ(request.DownloadToFile(folder_.Sub("none.bin").c_str()), -12000);
  EXPECT_STREQ(request.GetLastError().CStr(), "Invalid handle.");
  // The file was opened before the request was: it stays, empty.
  EXPECT_EQ(folder_.ReadText("none.bin"), "");
  // The server has seen no request at all.
  EXPECT_EQ(CheckLog({"--count", "0"}), 0) << CheckOutput();
}

TEST_F(HttpRequestTest, ARequestWhoseSessionClosedHasNone) {
  QvHttpRequest made(server_.Url("/ok").c_str(), false);
  // Opening again replaces the session, and the older request does not move over to the new one.
  QvHttpRequest::OpenSharedSession(kTestUserAgent);  // closes the one it was made on
  QvBuffer reply;
  EXPECT_FALSE(made.Send(0, nullptr, 0, &reply));
  EXPECT_STREQ(made.GetLastError().CStr(), "Invalid handle.");
  // A request made now belongs to the new session and works, so it is just the older one that is
  // cut off.
  EXPECT_EQ(SendText(server_.Url("/ok")), "hello");
}

TEST_F(HttpRequestTest, AnUnopenableFileIsAFileErrorWithTheTextUnchanged) {
  QvHttpRequest request(server_.Url("/zero").c_str(), false);
  QvBuffer reply;
  // Fails on purpose, to leave an error text that the next call can be checked against.
  request.Send(0, nullptr, 0, &reply);
  // The parent folder does not exist, so the open fails before anything is sent; the text is still
  // that of the Send.
  EXPECT_EQ(request.DownloadToFile(folder_.Sub("no/such/folder.bin").c_str()), -406);
  EXPECT_STREQ(request.GetLastError().CStr(), "No valid content-length field.");
}

TEST_F(HttpRequestTest, ADownloadNeverWritesThroughASymbolicLink) {
  ASSERT_TRUE(folder_.WriteText("target.txt", "keep me"));
  ASSERT_EQ(::symlink(folder_.Sub("target.txt").c_str(), folder_.Sub("link.bin").c_str()), 0);
  QvHttpRequest request(server_.Url("/ok").c_str(), false);
  // The open itself is refused at the link, so the target is neither emptied nor written.
  EXPECT_EQ(request.DownloadToFile(folder_.Sub("link.bin").c_str()), -406);
  EXPECT_EQ(folder_.ReadText("target.txt"), "keep me");
}

TEST_F(HttpRequestTest, ADownloadedFileIsTheOwnersAlone) {
  QvHttpRequest request(server_.Url("/ok").c_str(), false);
  ASSERT_EQ(request.DownloadToFile(folder_.Sub("private.bin").c_str()), 0);
  struct stat info {};
  ASSERT_EQ(::stat(folder_.Sub("private.bin").c_str(), &info), 0);
  // The mask keeps the nine permission bits and drops the file type: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(HttpRequestTest, AFiveMebibyteDownloadHasTheServedFilesDigest) {
  // 5 << 20 is 5242880 bytes, many times the 4096 of one block.
  std::string data(5 << 20, '\0');
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  uint32_t state = 12345;
  for (char& c : data) {
    state = state * 1103515245u + 12345u;
    // Takes the top byte, because the low bits of such a generator repeat after a short period.
    c = static_cast<char>(state >> 24);
  }
  ASSERT_TRUE(folder_.WriteText("served.bin", data));
  QvHttpRequest request(server_.Url("/file/served.bin").c_str(), false);
  ASSERT_EQ(request.DownloadToFile(folder_.Sub("got.bin").c_str()), 0);
  const std::string got = folder_.ReadText("got.bin");
  QvString digest;
  ASSERT_EQ(QvDigest::Sha256Hex(got.data(), static_cast<int32_t>(got.size()), digest), 1);
  // The served file is digested by a separate program and the received one by QvDigest, so the two
  // results do not share code.
  ASSERT_EQ(RunProgram({"/usr/bin/sha256sum", folder_.Sub("served.bin")}, folder_.Sub("sum.txt")), 0);
  // sha256sum prints 64 hexadecimal digits first and the file's name after them.
  EXPECT_EQ(folder_.ReadText("sum.txt").substr(0, 64), digest.CStr());
}

}  // namespace
