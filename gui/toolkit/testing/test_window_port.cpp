/*
 * Answers the core's calls from stored fields and counts or lists them; posted messages wait in a
 * queue until the test delivers them to the receivers set here.
 */
#include "gui/toolkit/testing/test_window_port.h"

// The root receives this pointer while the port is still being built; root_ is declared last, so
// the other fields are ready before it and outlive it.
ZqTestWindowPort::ZqTestWindowPort(int32_t width, int32_t height)
    : clientSize(width, height), root_(std::make_unique<ZqRootWidget>(this, width, height)) {
  root_->SetVisible(true, false);
}

ZqTestWindowPort::~ZqTestWindowPort() = default;

void ZqTestWindowPort::SetClientSize(int32_t width, int32_t height) {
  clientSize = ZqPoint(width, height);
  clientSizes.push_back(clientSize);
}

ZqDrawContext* ZqTestWindowPort::GetDrawContext() {
  if (drawContext) ++contextsTaken;
  return drawContext;
}

void ZqTestWindowPort::ReleaseDrawContext() { ++contextsReleased; }

void ZqTestWindowPort::InvalidateRect(const ZqRect* rect) {
  invalidated.push_back(rect ? *rect : ZqRect(0, 0, clientSize.x, clientSize.y));
}

bool ZqTestWindowPort::PostToHandler(uint32_t code, uintptr_t parameter) {
  posted_.push_back({code, parameter});
  return true;
}

void ZqTestWindowPort::SetMsgHandler(IMsgHandler* handler, void* context) {
  handler_ = handler;
  handlerContext_ = context;
}

void ZqTestWindowPort::SetMsgCallback(ZqMsgCallback callback, void* userData) {
  callback_ = callback;
  callbackUserData_ = userData;
}

bool ZqTestWindowPort::BeginTextEdit(ZqTextEditTarget*) {
  textEditActive = true;
  return true;
}

void ZqTestWindowPort::EndTextEdit() {
  ++textEditsEnded;
  textEditActive = false;
}

void ZqTestWindowPort::DeliverPosted() {
  std::vector<Posted> messages;
  // Swapped out first, so a message posted by a receiver lands in the fresh queue, waits for the
  // next call and cannot disturb this loop.
  messages.swap(posted_);
  for (const Posted& m : messages) {
    if (callback_) callback_(m.code, m.parameter, callbackUserData_);
    if (handler_) handler_->HandleWindowMessage(m.code, m.parameter, handlerContext_);
  }
}
