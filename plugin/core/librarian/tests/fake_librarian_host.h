// A stand-in for the application, editor and bridge around the librarian:
// it records every UI event, can hold the worker inside a scan until the
// test lets it go, and saves presets as small text files, or fails on
// demand.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/qv_variant.h"
#include "plugin/core/librarian/librarian_host.h"

class FakeLibrarianHost : public IQvLibrarianHost {
 public:
  struct Event {
    int32_t code;
    QvVariant payload;
    int32_t Operation() const { return payload.MemberConst("operation").ToInt32(); }
    bool Has(const char* key) const { return payload.MemberConst(key).GetType() != kQvVariantEmpty; }
  };

  // Folders and answers; set before the worker runs.
  std::string factoryFolder;
  std::string userFolder;
  int32_t loadCode = 0;
  int32_t saveCode = 0;
  bool saveWritesFile = true;  // also when failing: a save that broke off half way
  std::string infoPath;
  std::string infoName;
  bool running = true;  // false: every event is refused

  bool PostUIEvent(int32_t code, const QvVariant& payload) override {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!running) return false;
    events_.push_back(Event{code, payload});
    changed_.notify_all();
    return true;
  }

  QvString GetFactoryPresetFolder() override {
    std::unique_lock<std::mutex> hold(mutex_);
    ++scansEntered_;
    changed_.notify_all();
    // The release condition may turn true without a word to this host, so
    // it is looked at again every millisecond.
    while (held_ && !(release_ && release_())) changed_.wait_for(hold, std::chrono::milliseconds(1));
    return QvString(factoryFolder.c_str());
  }
  QvString GetUserPresetFolder() override { return QvString(userFolder.c_str()); }

  int32_t LoadPreset(const QvString& path) override {
    calls.push_back("load " + std::string(path.CStr()));
    return loadCode;
  }
  int32_t GetPresetInfo(QvString& path, QvString& name, int32_t& category) override {
    calls.push_back("info");
    path.Assign(infoPath.c_str());
    name.Assign(infoName.c_str());
    category = 1;
    return 0;
  }
  int32_t SavePreset(const QvString& path, const QvString& name, int32_t category) override {
    calls.push_back("save " + std::string(path.CStr()) + " " + name.CStr() + " " + std::to_string(category));
    if (saveWritesFile) {
      std::FILE* out = std::fopen(path.CStr(), "wb");
      if (out != nullptr) {
        std::fputs(name.CStr(), out);
        std::fclose(out);
      }
    }
    return saveCode;
  }

  // Preset scans wait in GetFactoryPresetFolder until Open, or until
  // release answers true.
  void Hold(std::function<bool()> release = nullptr) {
    std::lock_guard<std::mutex> hold(mutex_);
    held_ = true;
    release_ = std::move(release);
  }
  void Open() {
    std::lock_guard<std::mutex> hold(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  // Waits (10 s at most) until a preset scan has reached the host count
  // times in all.
  bool WaitForScansEntered(int count) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(10), [&] { return scansEntered_ >= count; });
  }
  // Waits (10 s at most) for the event that finishes operation, counting
  // from the first; true when it came.
  bool WaitForFinished(int32_t operation, int count = 1) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(10), [&] {
      int seen = 0;
      for (const Event& e : events_)
        seen += e.code == kQvLibrarianEventFinished && e.Operation() == operation;
      return seen >= count;
    });
  }
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> hold(mutex_);
    return events_;
  }
  // "3:8 5:8 ..." : code and operation of every event so far.
  std::string EventTrace() {
    std::string trace;
    for (const Event& e : Events()) {
      if (!trace.empty()) trace += ' ';
      trace += std::to_string(e.code) + ":" + std::to_string(e.Operation());
    }
    return trace;
  }
  void ClearEvents() {
    std::lock_guard<std::mutex> hold(mutex_);
    events_.clear();
  }

  std::vector<std::string> calls;  // load, info and save calls; UI thread only

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
  bool held_ = false;
  std::function<bool()> release_;
  int scansEntered_ = 0;
};
