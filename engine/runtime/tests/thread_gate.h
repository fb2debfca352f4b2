// A one-way signal between test threads: open() once, wait() until opened.
#pragma once

#include <condition_variable>
#include <mutex>

struct ThreadGate {
  std::mutex lock;
  std::condition_variable opened;
  bool isOpen = false;

  void open() {
    std::lock_guard<std::mutex> hold(lock);
    isOpen = true;
    opened.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> hold(lock);
    opened.wait(hold, [this] { return isOpen; });
  }
};
