/*
 * Keeps the process to one web-service session through a single atomic flag, whose exchange tests
 * and sets in one step: a repeated open or a close without an open returns before touching RwWeb.
 */
#include "plugin/core/adapter/k47_web_session.h"

#include <atomic>

#include "app/web/qv_update_manager.h"
#include "app/web/rw_web.h"
#include "app/web/rw_web_settings.h"

namespace {

std::atomic<bool> g_open{false};

}  // namespace

void K47OpenWebSession(const char* application, uint32_t packedVersion) {
  K47OpenWebSessionAt(application, packedVersion, kRwWebDefaultHost, "");
}

void K47OpenWebSessionAt(const char* application, uint32_t packedVersion, const char* host, const char* caFile) {
  // A second opener's application, host and certificates are dropped.
  if (g_open.exchange(true)) return;
  RwWeb::OpenSession(application, QvString::FromVersion(packedVersion), RwWebBuiltApiKey(), host, caFile);
}

void K47CloseWebSession() {
  if (!g_open.exchange(false)) return;
  // Its worker may be inside a request of this session.
  QvUpdateManager::GetInstance()->Shutdown();
  RwWeb::CloseSession();
}
