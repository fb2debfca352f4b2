#include "app/web/qv_http_transfer.h"

#include <cstring>
#include <string>

namespace {

// The size of each block read from the connection.
constexpr long kBlockSize = 4096;
// How long one wait for the connection lasts before the loop looks again;
// Cancel wakes it at once.
constexpr int kPollMs = 1000;

const char* VerbOf(int method) {
  switch (method) {
    case 1:
      return "POST";
    case 2:
      return "PUT";
    default:
      return "GET";
  }
}

// The caller's header lines, then the no-cache pair, and empty entries that
// stop libcurl from adding its own Accept and Expect headers. Null when the
// list could not be made.
curl_slist* BuildHeaderList(const QvString& text) {
  curl_slist* list = nullptr;
  const char* line = text.CStr();
  while (*line != 0) {
    const char* end = std::strchr(line, '\n');
    const size_t length = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
    if (length > 0) {
      curl_slist* grown = curl_slist_append(list, std::string(line, length).c_str());
      if (grown == nullptr) {
        curl_slist_free_all(list);
        return nullptr;
      }
      list = grown;
    }
    line += length;
    if (*line == '\n') ++line;
  }
  for (const char* fixed : {"Pragma: no-cache", "Cache-Control: no-cache", "Accept:", "Expect:"}) {
    curl_slist* grown = curl_slist_append(list, fixed);
    if (grown == nullptr) {
      curl_slist_free_all(list);
      return nullptr;
    }
    list = grown;
  }
  return list;
}

}  // namespace

QvHttpTransfer::QvHttpTransfer() {
  if (!QvHttpSession::InitLibrary()) return;
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
}

QvHttpTransfer::~QvHttpTransfer() {
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

void QvHttpTransfer::Cancel() {
  cancelled_.store(true);
  if (multi_ != nullptr) curl_multi_wakeup(multi_);
}

bool QvHttpTransfer::Configure(const QvHttpTransferSetup& setup, curl_slist** headers) {
  const QvHttpSession& session = *setup.session;
  *headers = BuildHeaderList(setup.headerText);
  if (*headers == nullptr) return false;
  CURL* e = easy_;
  bool ok = curl_easy_setopt(e, CURLOPT_URL, setup.url.CStr()) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK &&
            // Always direct: the proxy variables of the environment are ignored.
            curl_easy_setopt(e, CURLOPT_PROXY, "") == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_NOPROXY, "*") == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_SHARE, session.GetShare()) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_USERAGENT, session.GetUserAgent().CStr()) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kBlockSize) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(setup.limits.connectTimeoutMs)) ==
                CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(setup.limits.stallSeconds)) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, *headers) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_HEADERDATA, this) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_WRITEDATA, this) == CURLE_OK;
  if (ok && !session.GetCaFile().IsEmpty()) {
    // The given file is then the only trust: the system's folder is not added.
    ok = curl_easy_setopt(e, CURLOPT_CAINFO, session.GetCaFile().CStr()) == CURLE_OK &&
         curl_easy_setopt(e, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  }
  // An empty file name starts libcurl's in-memory cookie engine for this request.
  if (ok && setup.allowCookies) ok = curl_easy_setopt(e, CURLOPT_COOKIEFILE, "") == CURLE_OK;
  if (!ok) return false;
  const bool hasBody = setup.body != nullptr && setup.bodySize > 0;
  if (setup.method == 1 || setup.method == 2 || hasBody) {
    const void* body = hasBody ? setup.body : "";
    const curl_off_t size = hasBody ? static_cast<curl_off_t>(setup.bodySize) : 0;
    ok = curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, size) == CURLE_OK &&
         curl_easy_setopt(e, CURLOPT_POSTFIELDS, body) == CURLE_OK &&
         (setup.method == 1 || curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, VerbOf(setup.method)) == CURLE_OK);
  } else {
    ok = curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  }
  return ok;
}

eQvHttpOutcome QvHttpTransfer::Run(const QvHttpTransferSetup& setup, IQvHttpBodySink& sink) {
  if (easy_ == nullptr || multi_ == nullptr || setup.session == nullptr || !setup.session->IsValid()) {
    return eQvHttpOutcome::kInvalid;
  }
  if (cancelled_.load()) return eQvHttpOutcome::kCancelled;
  sink_ = &sink;
  headers_ = QvHttpReplyHeaders();
  maxContentLength_ = setup.maxContentLength;
  received_ = 0;
  stopReason_ = eQvHttpOutcome::kDone;

  curl_easy_reset(easy_);
  curl_slist* headers = nullptr;
  eQvHttpOutcome outcome = eQvHttpOutcome::kInvalid;
  if (Configure(setup, &headers) && curl_multi_add_handle(multi_, easy_) == CURLM_OK) {
    outcome = Drive();
    curl_multi_remove_handle(multi_, easy_);
  }
  // Nothing of this transfer may stay behind in the handle: the session can
  // go once the caller drops it, and the header list goes now.
  curl_easy_setopt(easy_, CURLOPT_SHARE, nullptr);
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  sink_ = nullptr;
  return outcome;
}

eQvHttpOutcome QvHttpTransfer::Drive() {
  // Each round either finishes, waits for the connection or notices Cancel;
  // the connect and stall limits bound how long the rounds go on.
  for (;;) {
    if (cancelled_.load()) return eQvHttpOutcome::kCancelled;
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) return eQvHttpOutcome::kRequestFailed;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) return Classify(message->data.result);
    }
    if (curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr) != CURLM_OK) return eQvHttpOutcome::kRequestFailed;
  }
}

eQvHttpOutcome QvHttpTransfer::Classify(CURLcode result) {
  if (stopReason_ != eQvHttpOutcome::kDone) return stopReason_;
  if (cancelled_.load()) return eQvHttpOutcome::kCancelled;
  if (result == CURLE_OK) {
    if (!headers_.IsComplete() || headers_.GetContentLength() == 0) return eQvHttpOutcome::kNoContentLength;
    return received_ == headers_.GetContentLength() ? eQvHttpOutcome::kDone : eQvHttpOutcome::kReadFailed;
  }
  if (headers_.IsStarted()) return eQvHttpOutcome::kReadFailed;
  // Silence after the request went out is a stalled read, not a failed send.
  curl_off_t sentAt = 0;
  if (result == CURLE_OPERATION_TIMEDOUT && curl_easy_getinfo(easy_, CURLINFO_PRETRANSFER_TIME_T, &sentAt) == CURLE_OK &&
      sentAt > 0) {
    return eQvHttpOutcome::kReadFailed;
  }
  return eQvHttpOutcome::kRequestFailed;
}

size_t QvHttpTransfer::OnHeader(char* data, size_t size, size_t count, void* context) {
  auto* self = static_cast<QvHttpTransfer*>(context);
  const size_t length = size * count;
  const bool wasComplete = self->headers_.IsComplete();
  self->headers_.AddLine(data, length);
  if (wasComplete || !self->headers_.IsComplete()) return length;
  // The final response's headers are all here: its length decides before
  // any of the body is taken.
  const uint64_t contentLength = self->headers_.GetContentLength();
  if (contentLength == 0) {
    self->stopReason_ = eQvHttpOutcome::kNoContentLength;
    return 0;
  }
  if (contentLength > self->maxContentLength_) {
    self->stopReason_ = eQvHttpOutcome::kTooLarge;
    return 0;
  }
  return length;
}

size_t QvHttpTransfer::OnBody(char* data, size_t size, size_t count, void* context) {
  auto* self = static_cast<QvHttpTransfer*>(context);
  const size_t length = size * count;
  if (self->cancelled_.load()) return CURL_WRITEFUNC_ERROR;
  if (!self->headers_.IsComplete()) {
    self->stopReason_ = eQvHttpOutcome::kNoContentLength;
    return CURL_WRITEFUNC_ERROR;
  }
  self->received_ += length;
  switch (self->sink_->TakeBlock(reinterpret_cast<const uint8_t*>(data), length, self->headers_.GetContentLength())) {
    case eQvHttpSinkAnswer::kContinue:
      return length;
    case eQvHttpSinkAnswer::kStop:
      self->stopReason_ = eQvHttpOutcome::kStoppedBySink;
      return CURL_WRITEFUNC_ERROR;
    case eQvHttpSinkAnswer::kFailed:
      break;
  }
  self->stopReason_ = eQvHttpOutcome::kSinkFailed;
  return CURL_WRITEFUNC_ERROR;
}
