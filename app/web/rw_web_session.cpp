#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "app/web/rw_web.h"
#include "app/web/rw_web_settings.h"

namespace {

// Guards the instance's creation and the session's opening and closing, so
// that the count and the shared session move together.
std::mutex gInstanceLock;
RwWeb* gInstance = nullptr;
std::atomic<int32_t> gSessionCount{0};

}  // namespace

RwWeb::RwWeb() : host_(kRwWebDefaultHost) {}

RwWeb* RwWeb::GetInstance() {
  std::lock_guard<std::mutex> hold(gInstanceLock);
  // Never deleted: a worker may still be inside a call when the last
  // session closes.
  if (gInstance == nullptr) gInstance = new RwWeb();
  return gInstance;
}

void RwWeb::OpenSession(const QvString& appName, const QvString& appVersion, const QvString& apiKey,
                        const QvString& host, const QvString& caFile) {
  RwWeb* web = GetInstance();
  std::lock_guard<std::mutex> hold(gInstanceLock);
  if (gSessionCount.load() == 0) {
    uint32_t major = 0;
    uint32_t minor = 0;
    const QvString system = GetOSNameAndVersion(&major, &minor);
    QvString agent;
    agent.Format("%s/%s (%s %u.%u) Vantrel_WWW/0.1", appName.CStr(), appVersion.CStr(), system.CStr(), major,
                 minor);
    QvHttpRequest::OpenSharedSession(agent, caFile);
    web->Configure(appName, appVersion, apiKey, host);
  }
  gSessionCount.fetch_add(1);
}

void RwWeb::CloseSession() {
  std::lock_guard<std::mutex> hold(gInstanceLock);
  // An unpaired close must not drive the count below 0 and make the next
  // open skip the session.
  if (gSessionCount.load() <= 0) return;
  if (gSessionCount.fetch_sub(1) != 1) return;
  if (gInstance != nullptr) gInstance->AbortAllRequests();
  QvHttpRequest::CloseSharedSession();
}

int32_t RwWeb::GetSessionCount() {
  return gSessionCount.load();
}

QvString RwWeb::GetOSNameAndVersion(uint32_t* major, uint32_t* minor) {
  *major = 0;
  *minor = 0;
  struct utsname names {};
  if (::uname(&names) == 0) std::sscanf(names.release, "%u.%u", major, minor);
  return QvString("Linux");
}

void RwWeb::Configure(const QvString& appName, const QvString& appVersion, const QvString& apiKey,
                      const QvString& host) {
  lastErrorCode_ = 0;
  lastErrorText_ = "";
  appName_ = appName;
  appVersion_ = appVersion;
  apiKey_ = apiKey;
  host_ = host.IsEmpty() ? QvString(kRwWebDefaultHost) : host;
  port_ = 0;
  // "host:port": the port only when all of it is a number in range.
  const char* text = host_.CStr();
  const char* colon = std::strrchr(text, ':');
  if (colon == nullptr || colon == text) return;
  const char* digits = colon + 1;
  char* end = nullptr;
  const unsigned long port = std::strtoul(digits, &end, 10);
  if (*digits < '0' || *digits > '9' || *end != 0 || port == 0 || port > 65535) return;
  port_ = static_cast<int32_t>(port);
  host_ = QvString(std::string(text, static_cast<size_t>(colon - text)).c_str());
}
