// The reference counting and interface lookup every host-kit object shares.
#pragma once

#include <atomic>

#include "platform/vst3/interface_query.h"

namespace Steinberg::Hosting {

// An object implementing Interfaces, created with one reference that its
// creator owns and deleted when the last reference goes.
template <class... Interfaces>
class KitObject : public Interfaces... {
 public:
  KitObject() = default;
  KitObject(const KitObject&) = delete;
  KitObject& operator=(const KitObject&) = delete;

  tresult queryInterface(const TUID queried, void** obj) override {
    return queryInterfaces<Interfaces...>(this, queried, obj);
  }
  uint32 addRef() override { return refs_.fetch_add(1) + 1; }
  uint32 release() override {
    const uint32 left = refs_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }

  uint32 refCount() const { return refs_.load(); }

 protected:
  virtual ~KitObject() = default;

 private:
  std::atomic<uint32> refs_{1};
};

}  // namespace Steinberg::Hosting
