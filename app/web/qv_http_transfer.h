// One HTTP transfer on a libcurl easy handle driven through a private multi
// handle, so that another thread can wake it and cut it short. The reply's
// body goes block by block to a sink once the final response's
// Content-Length has passed its checks.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/web/qv_http_reply_headers.h"
#include "app/web/qv_http_session.h"
#include "foundation/qv_string.h"

// How a transfer ended.
enum class eQvHttpOutcome {
  kDone,             // the whole body, as long as its Content-Length, reached the sink
  kInvalid,          // no session, or the handles could not be made
  kRequestFailed,    // lookup, connect, TLS or sending failed, or no reply came
  kNoContentLength,  // the final response has no Content-Length that counts
  kTooLarge,         // the Content-Length is above the caller's bound
  kReadFailed,       // the reply broke off, stalled or fell short of its length
  kCancelled,        // Cancel was called
  kStoppedBySink,    // the sink asked to stop
  kSinkFailed,       // the sink could not take a block
};

// The sink's answer to one block of the body.
enum class eQvHttpSinkAnswer { kContinue, kStop, kFailed };

class IQvHttpBodySink {
 public:
  virtual ~IQvHttpBodySink() = default;
  virtual eQvHttpSinkAnswer TakeBlock(const uint8_t* data, size_t size, uint64_t contentLength) = 0;
};

struct QvHttpTransferSetup {
  std::shared_ptr<QvHttpSession> session;
  QvString url;
  int method = 0;  // 0 GET, 1 POST, 2 PUT; any other value GET
  const void* body = nullptr;
  uint32_t bodySize = 0;
  QvString headerText;  // extra header lines separated by line feeds
  bool allowCookies = false;
  uint64_t maxContentLength = 0;
  QvHttpLimits limits;
};

class QvHttpTransfer {
 public:
  QvHttpTransfer();
  ~QvHttpTransfer();
  QvHttpTransfer(const QvHttpTransfer&) = delete;
  QvHttpTransfer& operator=(const QvHttpTransfer&) = delete;

  // Runs one transfer to its end on the calling thread.
  eQvHttpOutcome Run(const QvHttpTransferSetup& setup, IQvHttpBodySink& sink);
  // From any thread: the running transfer, and every later one on this
  // object, ends with kCancelled.
  void Cancel();

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* context);
  static size_t OnBody(char* data, size_t size, size_t count, void* context);
  bool Configure(const QvHttpTransferSetup& setup, curl_slist** headers);
  eQvHttpOutcome Drive();
  eQvHttpOutcome Classify(CURLcode result);

  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  std::atomic<bool> cancelled_{false};
  // State of the running transfer.
  IQvHttpBodySink* sink_ = nullptr;
  QvHttpReplyHeaders headers_;
  uint64_t maxContentLength_ = 0;
  uint64_t received_ = 0;
  eQvHttpOutcome stopReason_ = eQvHttpOutcome::kDone;  // kDone while no callback stopped it
};
