// Handlers that count their calls and run what the test gives them.
#pragma once

#include <functional>

#include "platform/vst3/hosting/kit_object.h"
#include "platform/vst3/run_loop.h"

struct CountingFdHandler : Steinberg::Hosting::KitObject<Steinberg::Linux::IEventHandler> {
  int calls = 0;
  int lastFd = -1;
  std::function<void(int)> action;
  void onFDIsSet(Steinberg::Linux::FileDescriptor fd) override {
    // Counted before the action runs, so an action can already see its own call.
    ++calls;
    lastFd = fd;
    if (action) action(fd);
  }
};

struct CountingTimer : Steinberg::Hosting::KitObject<Steinberg::Linux::ITimerHandler> {
  int calls = 0;
  std::function<void()> action;
  void onTimer() override {
    ++calls;
    if (action) action();
  }
};

// Owns the reference a new object starts with, so refCount is 1 while nobody else holds it and a
// loop's registration makes it 2.
template <class T>
struct Held {
  T* object = new T;
  ~Held() { object->release(); }
  T* operator->() const { return object; }
  T* get() const { return object; }
};
