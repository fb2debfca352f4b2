/*
 * Keeps one map from window handle to port for the whole process, and each operation on it holds
 * the same mutex. The lock guards the map but not the ports: a pointer returned by a lookup is
 * used after the lock is released. A port therefore has to be unregistered before it is destroyed,
 * and its user must see to it that it lives long enough.
 */
#include "gui/toolkit/port/zq_window_registry.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Registry {
  std::mutex lock;
  std::unordered_map<ZqNativeWindow, ZqWindowPortBase*> ports;
};

// Never destroyed: ports of plug-in instances may unregister while the
// process runs its exit handlers.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

bool ZqRegisterWindowPort(ZqNativeWindow window, ZqWindowPortBase* port) {
  if (!window || !port) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  // emplace leaves an existing entry untouched and reports false, so a second port cannot displace
  // the first.
  return r.ports.emplace(window, port).second;
}

void ZqUnregisterWindowPort(ZqNativeWindow window, ZqWindowPortBase* port) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto it = r.ports.find(window);
  if (it != r.ports.end() && it->second == port) r.ports.erase(it);
}

ZqWindowPortBase* ZqFindWindowPort(ZqNativeWindow window) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  auto it = r.ports.find(window);
  return it == r.ports.end() ? nullptr : it->second;
}

int32_t ZqRegisteredWindowPortCount() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  return static_cast<int32_t>(r.ports.size());
}

std::vector<ZqNativeWindow> ZqRegisteredWindows() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  // Copied under the lock so that the caller can walk the list without holding it. Windows may
  // come and go meanwhile, so a handle may have no port by the time it is looked up.
  std::vector<ZqNativeWindow> out;
  out.reserve(r.ports.size());
  for (const auto& entry : r.ports) out.push_back(entry.first);
  return out;
}
