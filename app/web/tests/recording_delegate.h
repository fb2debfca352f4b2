// An update-manager delegate for the tests: it records every notification
// with the thread it came on, and answers preferences from a table.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/web/qv_update_manager.h"
#include "foundation/qv_thread.h"

class RecordingDelegate : public IQvUpdateManagerDelegate {
 public:
  struct Note {
    std::string name;
    int32_t result;  // "result" of the info, or 1 when it has none
    uint32_t thread;
    QvVariant info;
  };

  void OnUpdateNotification(const QvString& name, const QvVariant& info, void*) override {
    std::lock_guard<std::mutex> hold(lock_);
    const QvVariant& result = info.MemberConst("result");
    notes_.push_back(Note{name.CStr(), result.IsEmpty() ? 1 : result.ToInt32(), QvGetCurrentThreadId(), info});
    changed_.notify_all();
  }
  int32_t Reserved() override { return 0; }
  void SetPreference(const QvString&, const QvVariant&) override {}
  QvVariant& GetPreference(QvVariant& out, const QvString& key, const QvVariant& defaultValue) override {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = preferences_.find(key.CStr());
    out = found != preferences_.end() ? found->second : defaultValue;
    return out;
  }

  void SetPreferenceValue(const std::string& key, const QvVariant& value) {
    std::lock_guard<std::mutex> hold(lock_);
    preferences_[key] = value;
  }
  std::vector<Note> Notes() {
    std::lock_guard<std::mutex> hold(lock_);
    return notes_;
  }
  // Waits until count notifications of that name came; the limit is a hang guard.
  bool WaitFor(const std::string& name, size_t count) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(20), [&] {
      size_t seen = 0;
      for (const Note& note : notes_) seen += note.name == name ? 1 : 0;
      return seen >= count;
    });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Note> notes_;
  std::map<std::string, QvVariant> preferences_;
};
