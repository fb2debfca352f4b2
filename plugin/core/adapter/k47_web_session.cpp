#include "plugin/core/adapter/k47_web_session.h"

#include <atomic>
#include <cstdlib>

#include "app/web/qv_update_manager.h"
#include "app/web/rw_web.h"

namespace {

constexpr char kNoServiceHost[] = "service.vantrel.invalid";

std::atomic<bool> g_open{false};

const char* FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : fallback;
}

}  // namespace

void K47OpenWebSession(const char* application, uint32_t packedVersion) {
  if (g_open.exchange(true)) return;
  RwWeb::OpenSession(
      application, QvString::FromVersion(packedVersion), FromEnvironment("IRONWAKE_SERVICE_KEY", ""),
      FromEnvironment("IRONWAKE_SERVICE_HOST", kNoServiceHost), FromEnvironment("IRONWAKE_SERVICE_CA", ""));
}

void K47CloseWebSession() {
  if (!g_open.exchange(false)) return;
  // Its worker may be inside a request of this session.
  QvUpdateManager::GetInstance()->Shutdown();
  RwWeb::CloseSession();
}
