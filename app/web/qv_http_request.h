// QvHttpRequest: one synchronous HTTP or HTTPS request on the calling
// thread, its reply body read into a buffer or, for a GET, streamed into a
// file. Every request of the process goes through one shared session
// (OpenSharedSession). The only reply header it reads is Content-Length,
// which must be present and above 0; the status is the caller's business.
//
// Certificates are always verified (peer and host name), redirects are not
// followed, proxies are never used, and transfers are bounded in size and
// in how long they may stall (QvHttpLimits).
#pragma once

#include <cstdint>

#include "app/web/qv_http_session.h"
#include "foundation/qv_buffer.h"
#include "foundation/qv_string.h"

// Called after every block of a reply with the bytes so far and the
// Content-Length; false stops the transfer.
typedef bool (*QvHttpProgressCallback)(uint64_t bytesSoFar, uint64_t contentLength, void* context);

// Results of QvHttpRequest::DownloadToFile.
enum eQvHttpDownloadResult : int32_t {
  kQvHttpDownloadDone = 0,
  kQvHttpDownloadStopped = -6,        // the callback answered false, or CloseRequestHandle
  kQvHttpDownloadFileError = -406,    // the file could not be opened or written, or reading failed
  kQvHttpDownloadNotSent = -12000,    // not sent, no usable Content-Length, or too large
};

struct QvHttpRequestRecord;

class QvHttpRequest {
 public:
  // Closes an open shared session, then opens one with the user agent. An
  // empty caFile trusts the system's certificate store; a file of PEM
  // certificates is then the only trust (tests use their own authority).
  static void OpenSharedSession(const QvString& userAgent, const QvString& caFile = "");
  static void CloseSharedSession();
  // Process-wide; a transfer keeps the limits it started with.
  static void SetLimits(const QvHttpLimits& limits);
  static QvHttpLimits GetLimits();

  // Never fails: a URL that is not an http or https URL with a host, or no
  // open session, leaves a request whose every operation fails with
  // "Invalid handle.".
  QvHttpRequest(const QvString& url, bool allowCookies);
  virtual ~QvHttpRequest();
  QvHttpRequest(const QvHttpRequest&) = delete;
  QvHttpRequest& operator=(const QvHttpRequest&) = delete;

  // Appends "name: value" as a line of its own.
  void AddHeader(const QvString& name, const QvString& value);
  void SetProgressCallback(QvHttpProgressCallback callback, void* context);
  // method 0 GET, 1 POST, 2 PUT (any other value GET); body may be null.
  // The reply receives the body (a locked reply drops the blocks but the
  // read goes on). False on any failure, with the last error text set.
  bool Send(int method, const void* body, uint32_t bodySize, QvBuffer* reply);
  // GET of the URL into the file at path (created 0600, emptied, never
  // through a symbolic link). A stopped download deletes the file; after
  // other failures the part written stays.
  int32_t DownloadToFile(const QvString& path);
  QvString GetLastError() const;
  // From another thread: the running transfer (or the next one) ends as if
  // its connection had been closed.
  void CloseRequestHandle();

 private:
  QvHttpRequestRecord* record_;
};
