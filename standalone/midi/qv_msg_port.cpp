/*
 * Guards the observer list with a reader-writer lock made of one mutex and one condition variable:
 * Notify reads, AddObserver and RemoveObserver write. An observer must not add or remove from
 * inside PortNotification, as the writer would wait for the very reader that called it. Once
 * RemoveObserver returns, no Notify is still using that observer.
 */
#include "standalone/midi/qv_msg_port.h"

#include <algorithm>

// Derived destructors have already run, so observers may use the port only as a QvMsgPort here.
QvMsgPort::~QvMsgPort() { Notify("WillDestroy"); }

void QvMsgPort::AddObserver(IDevicePortObserver* observer) {
  BeginWrite();
  if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    if (observers_.size() == observers_.capacity()) observers_.reserve(observers_.size() + 8);
    observers_.push_back(observer);
  }
  EndWrite();
}

void QvMsgPort::RemoveObserver(IDevicePortObserver* observer) {
  BeginWrite();
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
  EndWrite();
}

void QvMsgPort::Notify(const char* name) {
  BeginRead();
  for (IDevicePortObserver* observer : observers_) observer->PortNotification(this, name);
  EndRead();
}

void QvMsgPort::BeginRead() {
  std::unique_lock<std::mutex> hold(listMutex_);
  listChanged_.wait(hold, [this] { return writers_ == 0; });
  ++readers_;
}

void QvMsgPort::EndRead() {
  std::lock_guard<std::mutex> hold(listMutex_);
  if (--readers_ == 0) listChanged_.notify_all();
}

void QvMsgPort::BeginWrite() {
  std::unique_lock<std::mutex> hold(listMutex_);
  // Counted before the wait, so new readers hold back and cannot keep the writer out.
  ++writers_;
  listChanged_.wait(hold, [this] { return readers_ == 0 && !writing_; });
  writing_ = true;
}

void QvMsgPort::EndWrite() {
  std::lock_guard<std::mutex> hold(listMutex_);
  writing_ = false;
  --writers_;
  listChanged_.notify_all();
}
