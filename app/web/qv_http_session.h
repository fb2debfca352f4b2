// The process's shared HTTP session: the user agent, the trusted
// certificates, a share of name lookups and TLS sessions between requests,
// and the limits every transfer keeps.
//
// A request takes a weak hold on the session open when it was made and a
// strong one for the time of each transfer, so closing or reopening the
// session never frees what a running transfer uses; a request whose session
// was closed meanwhile has none.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/qv_string.h"

// Bounds a transfer keeps beside what its caller asks.
struct QvHttpLimits {
  int32_t connectTimeoutMs = 20000;  // name lookup, connect and TLS handshake
  int32_t stallSeconds = 30;         // a transfer slower than 1 byte/s this long fails
  uint64_t maxReplyBytes = uint64_t{1} << 20;      // Content-Length a buffered reply may have
  uint64_t maxDownloadBytes = uint64_t{256} << 20;  // Content-Length a download may have
};

class QvHttpSession {
 public:
  // Opens a session on a share handle; Get is null when none could be made.
  QvHttpSession(const QvString& userAgent, const QvString& caFile);
  ~QvHttpSession();
  QvHttpSession(const QvHttpSession&) = delete;
  QvHttpSession& operator=(const QvHttpSession&) = delete;

  bool IsValid() const { return share_ != nullptr; }
  CURLSH* GetShare() const { return share_; }
  const QvString& GetUserAgent() const { return userAgent_; }
  // Empty for the system's certificate store.
  const QvString& GetCaFile() const { return caFile_; }

  // The open session, null while none is.
  static std::shared_ptr<QvHttpSession> Current();
  // Replaces the open session (a null one closes it).
  static void SetCurrent(std::shared_ptr<QvHttpSession> session);

  static QvHttpLimits GetLimits();
  static void SetLimits(const QvHttpLimits& limits);

  // Once per process, before any other libcurl call; false when libcurl
  // could not start.
  static bool InitLibrary();

 private:
  static void LockShared(CURL* handle, curl_lock_data data, curl_lock_access access, void* context);
  static void UnlockShared(CURL* handle, curl_lock_data data, void* context);

  QvString userAgent_;
  QvString caFile_;
  CURLSH* share_ = nullptr;
  // One lock per kind of shared data, indexed by curl_lock_data.
  std::mutex locks_[CURL_LOCK_DATA_LAST];
};
