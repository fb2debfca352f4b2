/*
 * Keeps the process's current session and limits behind one lock, and gives each session a libcurl
 * share handle with a mutex per kind of shared data. Requests get the session through Current and
 * SetCurrent swaps it, while the reference count decides when an old one is destroyed. During
 * transfers libcurl calls back into the session to lock what is shared.
 */
#include "app/web/qv_http_session.h"

#include <utility>

namespace {

std::mutex gStateLock;
std::shared_ptr<QvHttpSession> gCurrent;
QvHttpLimits gLimits;

}  // namespace

bool QvHttpSession::InitLibrary() {
  // A function's static is set up once even when threads arrive together, so later calls only read
  // the first result, a failure included.
  static const bool started = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
  return started;
}

QvHttpSession::QvHttpSession(const QvString& userAgent, const QvString& caFile)
    : userAgent_(userAgent), caFile_(caFile) {
  if (!InitLibrary()) return;
  share_ = curl_share_init();
  if (share_ == nullptr) return;
  // The lock callbacks and their context go in before any data is shared, because transfers on
  // several threads may use the share at once.
  const bool ok = curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, LockShared) == CURLSHE_OK &&
                  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, UnlockShared) == CURLSHE_OK &&
                  curl_share_setopt(share_, CURLSHOPT_USERDATA, this) == CURLSHE_OK &&
                  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK &&
                  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) == CURLSHE_OK;
  if (!ok) {
    curl_share_cleanup(share_);
    share_ = nullptr;
  }
}

QvHttpSession::~QvHttpSession() {
  if (share_ != nullptr) curl_share_cleanup(share_);
}

void QvHttpSession::LockShared(CURL*, curl_lock_data data, curl_lock_access, void* context) {
  // The kind indexes locks_, so a value outside the array is skipped, here and in UnlockShared
  // alike, which keeps locks and unlocks paired.
  if (data >= 0 && data < CURL_LOCK_DATA_LAST) static_cast<QvHttpSession*>(context)->locks_[data].lock();
}

void QvHttpSession::UnlockShared(CURL*, curl_lock_data data, void* context) {
  if (data >= 0 && data < CURL_LOCK_DATA_LAST) static_cast<QvHttpSession*>(context)->locks_[data].unlock();
}

std::shared_ptr<QvHttpSession> QvHttpSession::Current() {
  std::lock_guard<std::mutex> hold(gStateLock);
  return gCurrent;
}

void QvHttpSession::SetCurrent(std::shared_ptr<QvHttpSession> session) {
  std::shared_ptr<QvHttpSession> old;
  {
    std::lock_guard<std::mutex> hold(gStateLock);
    old = std::exchange(gCurrent, std::move(session));
  }
  // The old session goes here, outside the lock, unless a transfer still holds it.
}

QvHttpLimits QvHttpSession::GetLimits() {
  std::lock_guard<std::mutex> hold(gStateLock);
  return gLimits;
}

void QvHttpSession::SetLimits(const QvHttpLimits& limits) {
  std::lock_guard<std::mutex> hold(gStateLock);
  gLimits = limits;
}
