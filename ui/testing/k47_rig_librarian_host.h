// The app's side of a librarian the view tests make themselves: its events
// go into the rig's queue, its folders are the test's, loads and saves
// succeed and do nothing (override them to record). Detach before the rig
// goes: a stopping librarian still posts, and those posts then go nowhere.
#pragma once

#include <mutex>
#include <string>

#include "plugin/core/librarian/librarian_host.h"
#include "ui/testing/k47_view_rig.h"

class K47RigLibrarianHost : public IQvLibrarianHost {
 public:
  explicit K47RigLibrarianHost(K47ViewRig& rig, std::string factory = "", std::string user = "")
      : rig_(&rig), factory_(std::move(factory)), user_(std::move(user)) {}

  bool PostUIEvent(int32_t code, const QvVariant& payload) override {
    std::lock_guard<std::mutex> hold(mutex_);
    return rig_ != nullptr && rig_->App().PostUIEvent(QvUIEvent(static_cast<uint32_t>(code), payload));
  }
  QvString GetFactoryPresetFolder() override { return QvString(factory_.c_str()); }
  QvString GetUserPresetFolder() override { return QvString(user_.c_str()); }
  int32_t LoadPreset(const QvString&) override { return 0; }
  int32_t GetPresetInfo(QvString& path, QvString& name, int32_t& category) override {
    path = "";
    name = "";
    category = 0;
    return 0;
  }
  int32_t SavePreset(const QvString&, const QvString&, int32_t) override { return 0; }

  void Detach() {
    std::lock_guard<std::mutex> hold(mutex_);
    rig_ = nullptr;
  }

 protected:
  K47ViewRig& Rig() { return *rig_; }

 private:
  std::mutex mutex_;
  K47ViewRig* rig_;
  std::string factory_;
  std::string user_;
};
