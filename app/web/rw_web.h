// RwWeb: the process's one client of the update web service. It opens the
// shared HTTP session with its user agent (counted: the last close closes
// it), builds the service's https URLs, adds the parameters every call
// carries, runs GET, POST and download requests through QvHttpRequest,
// turns the service's JSON replies (never trusted) into variants with an
// error code and text, keeps a registry of running requests so that another
// thread can abort them all, and builds the site's page URLs.
//
// Calls are synchronous on the caller's thread and one at a time: the last
// error and the configuration are not locked. The registry is, so
// AbortAllRequests may run on any thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "app/web/qv_http_request.h"
#include "foundation/qv_array.h"
#include "foundation/qv_buffer.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"

// Client error codes (GetErrorText gives their texts); the service's own
// numbers map into -2100 to -2122 (MapServerError).
enum eRwWebError : int32_t {
  kRwWebOk = 0,
  kRwWebUnableToContact = -2000,
  kRwWebNoAppName = -2001,
  kRwWebNoAppVersion = -2002,
  kRwWebMalformedJson = -2003,
  kRwWebHttpError = -2004,
  kRwWebOperationFailed = -2005,
  kRwWebNoData = -2006,
  kRwWebFormatNotSupported = -2009,
  kRwWebUnknownServerError = -2100,
};

// The page kind of the support page.
constexpr int kRwWebPageSupport = 3;
// The most releases a release list keeps.
constexpr uint32_t kRwWebMaxReleases = 16;
// The longest service message kept, in bytes.
constexpr uint32_t kRwWebMaxServiceText = 512;

class RwWeb {
 public:
  // Creates the instance on first use; it lives until the process ends.
  static RwWeb* GetInstance();
  // Counted: the first call opens the shared session (caFile as
  // QvHttpRequest::OpenSharedSession takes it) and configures the client;
  // every call counts.
  static void OpenSession(const QvString& appName, const QvString& appVersion, const QvString& apiKey,
                          const QvString& host, const QvString& caFile = "");
  // The call that brings the count to 0 aborts running requests and closes
  // the shared session; later requests fail with "Invalid handle.".
  static void CloseSession();
  static int32_t GetSessionCount();
  // "Linux" and the first two numbers of the kernel's release.
  static QvString GetOSNameAndVersion(uint32_t* major, uint32_t* minor);

  // Clears the last error, stores name, version and key, and the host: an
  // empty one takes the default host, and "host:port" sets the port too.
  void Configure(const QvString& appName, const QvString& appVersion, const QvString& apiKey, const QvString& host);
  void SetToken(const QvString& token) { token_ = token; }
  void SetVerbosity(int32_t verbosity) { verbosity_ = verbosity; }

  // "https://host[:port]", then "/api/rest/v1" and "/" when asked.
  QvString BuildBaseUrl(bool withApiPath, bool withTrailingSlash) const;
  // -2001 or -2002 (set and logged, false) without name or version; else
  // sets "format", "appname", "appver" and "token" or "apikey".
  bool AddCommonParameters(const QvString& method, QvVariant& params);
  // "key=value" pairs joined by "&" in key order, both URL-encoded; "" for
  // anything but a dictionary.
  static QvString BuildQueryString(const QvVariant& params);
  // Letters, digits and "_-.*!'()" as they are; every other byte "%XX".
  static QvString UrlEncode(const QvString& text);

  QvHttpRequest* CreateRequest(const QvString& url);
  void RemoveRequest(QvHttpRequest* request);
  // From any thread: every running request ends (reads fail, downloads -6).
  void AbortAllRequests();

  bool Post(const QvString& method, const QvVariant& params, QvBuffer* reply);
  bool GetMethod(const QvString& method, const QvVariant& params, QvBuffer* reply);
  bool Get(const QvString& url, QvBuffer* reply);
  // A GET of the site (no API path) into the file; progress, when given,
  // gets context. The code is -2004 when the request could not be sent,
  // else the request's own (0, -6, -406); true for 0.
  bool DownloadFile(const QvString& method, const QvVariant& params, const QvString& path, void* context,
                    QvHttpProgressCallback progress = nullptr);
  bool CallMethod(const QvString& method, const QvVariant& params, QvVariant& result);
  bool CallMethodGet(const QvString& method, const QvVariant& params, QvVariant& result);
  // The reply as the service's JSON: {"result": {"status": "OK", "data": v}}
  // gives v; anything else an error code and text.
  bool ParseResponse(const QvString& method, QvBuffer* reply, QvVariant& result);

  // "release/list" for a product (0: all), at most kRwWebMaxReleases.
  bool ListReleases(uint32_t productsId, const QvString& buildString, const QvString& language,
                    QvVariant& releases);
  // The releases of a release list's data: an array of at most
  // kRwWebMaxReleases, each dictionary given "product" 0.
  static void CollectReleases(const QvVariant& data, QvVariant& releases);
  // The installer of a release into a file ("getrelease").
  bool GetRelease(uint64_t releaseId, const QvString& path, void* context, QvHttpProgressCallback progress = nullptr);

  // Page kind 3, the support page (with "&appid=N" for a non-zero id); ""
  // for every other kind.
  QvString BuildWebPageUrl(int pageKind, int appId) const;
  // The page of a kind for an application in the desktop's browser; false
  // when the kind has no page or the desktop did not take it.
  bool OpenWebPage(int pageKind, int appId);
  // An https address in the desktop's browser; anything else is refused.
  static bool OpenUrlInBrowser(const QvString& url);

  void SetError(const QvString& method, int32_t code, const QvString& text);
  void LogLastError(const QvString& method);
  void Log(int32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  static const char* GetErrorText(int32_t code);
  static int32_t MapServerError(int32_t serviceNumber);

  int32_t GetLastErrorCode() const { return lastErrorCode_; }
  const QvString& GetLastErrorText() const { return lastErrorText_; }
  const QvString& GetHost() const { return host_; }
  int32_t GetPort() const { return port_; }

 private:
  RwWeb();

  // A transport outcome as the last error: 0 and "" or -2004 and the text.
  bool FinishTransfer(const QvString& method, bool ok, QvHttpRequest* request);
  bool Send(const QvString& method, const QvString& url, int verb, const QvString& body, QvBuffer* reply);

  int32_t apiVersion_ = 1;
  QvString token_;
  bool secure_ = true;  // never cleared: the service is reached over https only
  QvString host_;
  int32_t port_ = 0;
  int32_t lastErrorCode_ = 0;
  QvString lastErrorText_;
  int32_t verbosity_ = 0;
  QvString appName_;
  QvString appVersion_;
  QvString apiKey_;
  bool allowCookies_ = false;
  QvArray<QvHttpRequest*> requests_{8, 8};
  QvLock requestsLock_;
};
