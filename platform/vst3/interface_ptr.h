// An owned reference to an interface: released when the holder goes.
#pragma once

#include <utility>

#include "platform/vst3/funknown.h"

namespace Steinberg {

template <class I>
class InterfacePtr {
 public:
  InterfacePtr() = default;
  InterfacePtr(const InterfacePtr& other) : p_(other.p_) {
    if (p_ != nullptr) p_->addRef();
  }
  InterfacePtr(InterfacePtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  InterfacePtr& operator=(InterfacePtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~InterfacePtr() { reset(); }

  // Takes over a reference the caller owns, such as a create or query result.
  static InterfacePtr adopt(I* p) {
    InterfacePtr held;
    held.p_ = p;
    return held;
  }
  // Adds a reference of its own.
  static InterfacePtr share(I* p) {
    if (p != nullptr) p->addRef();
    return adopt(p);
  }
  // `from` queried for I; empty when it has none or `from` is null.
  static InterfacePtr queryFrom(FUnknown* from) {
    InterfacePtr held;
    if (from != nullptr) {
      void* obj = nullptr;
      if (from->queryInterface(I::iid.data(), &obj) == kResultOk) held.p_ = static_cast<I*>(obj);
    }
    return held;
  }

  I* get() const { return p_; }
  I* operator->() const { return p_; }
  I& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  void reset() {
    if (I* old = std::exchange(p_, nullptr)) old->release();
  }
  // Empties the holder and gives the place a create or query call writes its
  // result to.
  void** out() {
    reset();
    return reinterpret_cast<void**>(&p_);
  }

 private:
  I* p_ = nullptr;
};

}  // namespace Steinberg
