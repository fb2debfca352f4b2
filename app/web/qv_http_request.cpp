/*
 * Runs HTTP requests through the record's transfer and turns each outcome into an error text and a
 * return value. Send and DownloadToFile take the same path: Setup gathers the request's fields and
 * the session, a sink takes each body block and reports progress, and a switch translates the
 * outcome. The session is looked up anew for each call, so a request made while one was open can
 * still fail later. The last error is cleared only once a session has been found.
 */
#include "app/web/qv_http_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "app/web/qv_http_transfer.h"
#include "app/web/qv_http_url.h"

namespace {

constexpr char kInvalidHandle[] = "Invalid handle.";
constexpr char kRequestError[] = "HTTP Request error.";
constexpr char kNoContentLength[] = "No valid content-length field.";
constexpr char kReadError[] = "Error reading from request.";
constexpr char kAborted[] = "Download aborted by client.";
constexpr char kWriteError[] = "Error writing to download file.";
constexpr char kTooLarge[] = "Reply too large.";

struct Progress {
  QvHttpProgressCallback callback;
  void* context;
  bool Report(uint64_t soFar, uint64_t contentLength) const {
    // Without a callback the transfer goes on.
    return callback == nullptr || callback(soFar, contentLength, context);
  }
};

class BufferSink : public IQvHttpBodySink {
 public:
  BufferSink(QvBuffer* reply, Progress progress) : reply_(reply), progress_(progress) {}
  eQvHttpSinkAnswer TakeBlock(const uint8_t* data, size_t size, uint64_t contentLength) override {
    // A locked buffer drops the block without failing, so progress then reports the buffer's own
    // length and not the bytes received.
    if (!reply_->IsLocked() && !reply_->Append(data, size)) return eQvHttpSinkAnswer::kFailed;
    return progress_.Report(reply_->GetLength(), contentLength) ? eQvHttpSinkAnswer::kContinue
                                                                : eQvHttpSinkAnswer::kStop;
  }

 private:
  QvBuffer* reply_;
  Progress progress_;
};

class FileSink : public IQvHttpBodySink {
 public:
  FileSink(int fd, Progress progress) : fd_(fd), progress_(progress) {}
  eQvHttpSinkAnswer TakeBlock(const uint8_t* data, size_t size, uint64_t contentLength) override {
    size_t done = 0;
    // One write may take only part of a block: if 1000 of 4096 bytes are taken, the next round
    // starts at data + 1000 with 3096 left.
    while (done < size) {
      const ssize_t put = ::write(fd_, data + done, size - done);
      if (put < 0 && errno == EINTR) continue;
      // Zero bytes taken counts as a failure, since trying again could loop forever.
      if (put <= 0) return eQvHttpSinkAnswer::kFailed;
      done += static_cast<size_t>(put);
    }
    written_ += size;
    return progress_.Report(written_, contentLength) ? eQvHttpSinkAnswer::kContinue : eQvHttpSinkAnswer::kStop;
  }

 private:
  // Borrowed: DownloadToFile opens and closes it.
  int fd_;
  Progress progress_;
  uint64_t written_ = 0;
};

}  // namespace

struct QvHttpRequestRecord {
  QvHttpTransfer transfer;
  QvHttpUrl url;
  bool usable = false;  // the URL parsed and a session was open
  // Weak, so an idle request does not keep a closed session alive.
  std::weak_ptr<QvHttpSession> session;
  bool allowCookies = false;
  QvString headerText;
  QvString lastError;
  QvHttpProgressCallback progress = nullptr;
  void* progressContext = nullptr;

  // The setup of one transfer, with the session it runs on; no session when
  // the one the request was made on has been closed since.
  QvHttpTransferSetup Setup(int method, const void* body, uint32_t bodySize, uint64_t maxLength) {
    QvHttpTransferSetup setup;
    std::shared_ptr<QvHttpSession> current = QvHttpSession::Current();
    // A successful lock() alone is not enough: another request's running transfer can keep a
    // closed session alive, and no new transfer may start on it. After a reopen the current
    // session is a different object, so the comparison fails then too.
    if (usable && current != nullptr && current == session.lock()) setup.session = current;
    setup.url = url.full;
    setup.method = method;
    setup.body = body;
    setup.bodySize = bodySize;
    setup.headerText = headerText;
    setup.allowCookies = allowCookies;
    setup.limits = QvHttpSession::GetLimits();
    setup.maxContentLength = maxLength;
    return setup;
  }
};

void QvHttpRequest::OpenSharedSession(const QvString& userAgent, const QvString& caFile) {
  // Closing first means that a failed open leaves no session at all, not the old one.
  QvHttpSession::SetCurrent(nullptr);
  auto session = std::make_shared<QvHttpSession>(userAgent, caFile);
  if (session->IsValid()) QvHttpSession::SetCurrent(std::move(session));
}

void QvHttpRequest::CloseSharedSession() {
  QvHttpSession::SetCurrent(nullptr);
}

void QvHttpRequest::SetLimits(const QvHttpLimits& limits) {
  QvHttpSession::SetLimits(limits);
}

QvHttpLimits QvHttpRequest::GetLimits() {
  return QvHttpSession::GetLimits();
}

QvHttpRequest::QvHttpRequest(const QvString& url, bool allowCookies) : record_(new QvHttpRequestRecord) {
  record_->allowCookies = allowCookies;
  record_->session = QvHttpSession::Current();
  // With no open session the weak pointer is empty and counts as expired, so the URL is not even
  // parsed.
  record_->usable = !record_->session.expired() && QvParseHttpUrl(url, record_->url);
}

QvHttpRequest::~QvHttpRequest() {
  delete record_;
}

void QvHttpRequest::AddHeader(const QvString& name, const QvString& value) {
  QvString& text = record_->headerText;
  // The break goes between lines and not after the last one; the transfer splits the text at these
  // breaks again when it builds its header list.
  if (!text.IsEmpty()) text.Append("\n");
  text.AppendString(name);
  text.Append(": ");
  text.AppendString(value);
}

void QvHttpRequest::SetProgressCallback(QvHttpProgressCallback callback, void* context) {
  // Send and DownloadToFile copy both fields into their sink at the start, so a change made during
  // a transfer counts from the next one.
  record_->progress = callback;
  record_->progressContext = context;
}

QvString QvHttpRequest::GetLastError() const {
  return record_->lastError;
}

void QvHttpRequest::CloseRequestHandle() {
  // Only sets the transfer's flag and wakes its wait; the thread inside Send or DownloadToFile
  // then ends the work and sets the error text itself.
  record_->transfer.Cancel();
}

bool QvHttpRequest::Send(int method, const void* body, uint32_t bodySize, QvBuffer* reply) {
  reply->SetLength(0);
  QvHttpTransferSetup setup = record_->Setup(method, body, bodySize, GetLimits().maxReplyBytes);
  if (setup.session == nullptr) {
    record_->lastError = kInvalidHandle;
    return false;
  }
  record_->lastError = "";
  BufferSink sink(reply, Progress{record_->progress, record_->progressContext});
  const char* failure = nullptr;
  switch (record_->transfer.Run(setup, sink)) {
    case eQvHttpOutcome::kDone:
      return true;
    case eQvHttpOutcome::kInvalid:
      failure = kInvalidHandle;
      break;
    case eQvHttpOutcome::kRequestFailed:
      failure = kRequestError;
      break;
    case eQvHttpOutcome::kNoContentLength:
      failure = kNoContentLength;
      break;
    case eQvHttpOutcome::kTooLarge:
      failure = kTooLarge;
      break;
    case eQvHttpOutcome::kStoppedBySink:
      failure = kAborted;
      break;
    // A closed handle makes a buffered read fail like a broken connection;
    // a reply that cannot be kept is a failed read too.
    case eQvHttpOutcome::kReadFailed:
    case eQvHttpOutcome::kCancelled:
    case eQvHttpOutcome::kSinkFailed:
      failure = kReadError;
      break;
  }
  record_->lastError = failure;
  return false;
}

int32_t QvHttpRequest::DownloadToFile(const QvString& path) {
  int fd;
  do {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and 0600 applies only when
    // the file is created. An existing file is emptied here, before the session is checked.
    fd = ::open(path.CStr(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return kQvHttpDownloadFileError;
  QvHttpTransferSetup setup = record_->Setup(0, nullptr, 0, GetLimits().maxDownloadBytes);
  if (setup.session == nullptr) {
    record_->lastError = kInvalidHandle;
    ::close(fd);
    return kQvHttpDownloadNotSent;
  }
  record_->lastError = "";
  FileSink sink(fd, Progress{record_->progress, record_->progressContext});
  int32_t result = kQvHttpDownloadDone;
  const char* failure = nullptr;
  switch (record_->transfer.Run(setup, sink)) {
    case eQvHttpOutcome::kDone:
      break;
    case eQvHttpOutcome::kInvalid:
      failure = kInvalidHandle;
      result = kQvHttpDownloadNotSent;
      break;
    case eQvHttpOutcome::kRequestFailed:
      failure = kRequestError;
      result = kQvHttpDownloadNotSent;
      break;
    case eQvHttpOutcome::kNoContentLength:
      failure = kNoContentLength;
      result = kQvHttpDownloadNotSent;
      break;
    case eQvHttpOutcome::kTooLarge:
      failure = kTooLarge;
      result = kQvHttpDownloadNotSent;
      break;
    case eQvHttpOutcome::kReadFailed:
      failure = kReadError;
      // Shares its result with open and write failures; the error text tells a failed read from a
      // failed write.
      result = kQvHttpDownloadFileError;
      break;
    case eQvHttpOutcome::kSinkFailed:
      failure = kWriteError;
      result = kQvHttpDownloadFileError;
      break;
    case eQvHttpOutcome::kCancelled:
    case eQvHttpOutcome::kStoppedBySink:
      failure = kAborted;
      result = kQvHttpDownloadStopped;
      break;
  }
  if (failure != nullptr) record_->lastError = failure;
  // A write that only the close reports failed still loses data.
  if (::close(fd) != 0 && result == kQvHttpDownloadDone) {
    record_->lastError = kWriteError;
    result = kQvHttpDownloadFileError;
  }
  if (result == kQvHttpDownloadStopped) ::unlink(path.CStr());
  return result;
}
