/*
 * Keeps an in-process table of windows by id behind one mutex, and beside it an atomic clock that
 * needs no lock. Creation hands out rising ids; the setters look an id up and do nothing when it
 * is gone. Destruction takes a whole subtree out under the lock, then tells the ports with the
 * lock released, because the mutex is not recursive.
 */
#include "gui/toolkit/port/headless_windows.h"

#include <atomic>
#include <map>
#include <mutex>

#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

// With its top three bits clear an X id is at most 0x1fffffff, so one comparison tells the two
// kinds apart.
constexpr uintptr_t kFirstId = 0x40000000u;

struct Table {
  std::mutex lock;
  uintptr_t next = kFirstId;
  std::map<ZqNativeWindow, ZqHeadlessWindowInfo> windows;
};

Table& TheTable() {
  // Not deleted at exit, so static destructors that still reach the table find it alive.
  static Table* table = new Table;
  return *table;
}

std::atomic<uint32_t> gClock{0};

// The caller holds the lock. Children are pushed before their parent: A holding B holding C gives
// C, B, A.
void CollectDeepestFirst(Table& t, ZqNativeWindow window, std::vector<ZqNativeWindow>* out) {
  for (const auto& [id, info] : t.windows) {
    if (info.parent == window) CollectDeepestFirst(t, id, out);
  }
  out->push_back(window);
}

}  // namespace

ZqNativeWindow ZqHeadlessCreateWindow(ZqNativeWindow parent, ZqPoint size, bool mapped) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  // A null parent makes a top-level; an unknown one fails before an id is used up.
  if (parent && !t.windows.count(parent)) return nullptr;
  auto* id = reinterpret_cast<ZqNativeWindow>(t.next++);
  ZqHeadlessWindowInfo info;
  info.parent = parent;
  info.size = size;
  info.mapped = mapped;
  t.windows.emplace(id, info);
  return id;
}

// Tests the range alone, so the id of a destroyed window still passes.
bool ZqIsHeadlessWindowId(ZqNativeWindow window) { return reinterpret_cast<uintptr_t>(window) >= kFirstId; }

bool ZqHeadlessGetWindow(ZqNativeWindow window, ZqHeadlessWindowInfo* info) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.windows.find(window);
  if (it == t.windows.end()) return false;
  if (info) *info = it->second;
  return true;
}

void ZqHeadlessSetWindowSize(ZqNativeWindow window, ZqPoint size) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.windows.find(window);
  if (it != t.windows.end()) it->second.size = size;
}

void ZqHeadlessSetWindowMapped(ZqNativeWindow window, bool mapped) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.windows.find(window);
  if (it != t.windows.end()) it->second.mapped = mapped;
}

void ZqHeadlessSetWindowPosition(ZqNativeWindow window, ZqPoint position) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.windows.find(window);
  if (it != t.windows.end()) it->second.position = position;
}

// Replaces the owner along with the title; a caller that wants to keep the owner must pass it
// again.
void ZqHeadlessSetWindowTitle(ZqNativeWindow window, const char* title, ZqNativeWindow owner) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.windows.find(window);
  if (it == t.windows.end()) return;
  it->second.title = title ? title : "";
  it->second.owner = owner;
}

std::vector<ZqNativeWindow> ZqHeadlessChildren(ZqNativeWindow window) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> hold(t.lock);
  std::vector<ZqNativeWindow> out;
  for (const auto& [id, info] : t.windows) {
    if (info.parent == window) out.push_back(id);
  }
  return out;
}

void ZqHeadlessDestroyWindow(ZqNativeWindow window) {
  std::vector<ZqNativeWindow> doomed;
  {
    Table& t = TheTable();
    std::lock_guard<std::mutex> hold(t.lock);
    if (!t.windows.count(window)) return;
    CollectDeepestFirst(t, window, &doomed);
    // The whole subtree is gone before the first port hears of it.
    for (ZqNativeWindow id : doomed) t.windows.erase(id);
  }
  // Outside the lock: the ports' trees hear of it and may ask the table.
  for (ZqNativeWindow id : doomed) {
    // A null port, or one of another kind, casts to null and is passed over.
    if (auto* port = dynamic_cast<ZqWindowPortHeadless*>(ZqFindWindowPort(id))) port->WindowDestroyed();
  }
}

uint32_t ZqHeadlessClock() { return gClock.load(); }
void ZqHeadlessSetClock(uint32_t milliseconds) { gClock.store(milliseconds); }
void ZqHeadlessAdvanceClock(uint32_t milliseconds) { gClock.fetch_add(milliseconds); }
