/*
 * Passes messages between a component and its controller through two proxies, one for each
 * direction, which either call the target at once or queue until the host asks for delivery. One
 * lock guards a proxy's target, queue and count, and is let go before notify or release runs on
 * another object.
 */
#include "platform/vst3/hosting/connection_proxy.h"

namespace Steinberg::Hosting {

ConnectionProxy::ConnectionProxy(Vst::IConnectionPoint* target, Delivery delivery)
    : target_(target), delivery_(delivery) {
  if (target_ != nullptr) target_->addRef();
}

tresult ConnectionProxy::notify(Vst::IMessage* message) {
  if (message == nullptr) return kInvalidArgument;
  Vst::IConnectionPoint* target = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (target_ == nullptr) return kResultFalse;
    if (delivery_ == Delivery::kQueued) {
      // The queue needs its own reference, since the sender may release the message once this
      // returns. The kResultOk below means queued, not handled.
      message->addRef();
      queued_.push_back(message);
      return kResultOk;
    }
    target = target_;
    // This reference keeps the target alive through the call even if cut() runs on another thread
    // meanwhile.
    target->addRef();
    ++passed_;
  }
  // Outside the lock: the target may answer through the other proxy, or
  // through this one, inside this call.
  const tresult answer = target->notify(message);
  target->release();
  return answer;
}

int32 ConnectionProxy::deliverQueued() {
  int32 handed = 0;
  // Takes one message per turn, so those queued by a target during delivery go out too: two
  // waiting and one added by the first make 3.
  for (;;) {
    Vst::IMessage* message = nullptr;
    Vst::IConnectionPoint* target = nullptr;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (queued_.empty() || target_ == nullptr) break;
      message = queued_.front();
      queued_.pop_front();
      target = target_;
      target->addRef();
      ++passed_;
    }
    target->notify(message);
    target->release();
    message->release();
    ++handed;
  }
  return handed;
}

int32 ConnectionProxy::dropQueued() {
  std::deque<Vst::IMessage*> dropped;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Swapping empties the queue under the lock and leaves the releases to run outside it.
    dropped.swap(queued_);
  }
  for (Vst::IMessage* message : dropped) message->release();
  return static_cast<int32>(dropped.size());
}

int32 ConnectionProxy::queuedCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int32>(queued_.size());
}

int32 ConnectionProxy::passedCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return passed_;
}

void ConnectionProxy::cut() {
  dropQueued();
  Vst::IConnectionPoint* target = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    target = target_;
    target_ = nullptr;
  }
  if (target != nullptr) target->release();
}

HostConnection::HostConnection(Vst::IConnectionPoint* component, Vst::IConnectionPoint* controller,
                               Delivery delivery)
    : component_(component),
      controller_(controller),
      toController_(new ConnectionProxy(controller, delivery)),
      toComponent_(new ConnectionProxy(component, delivery)) {}

HostConnection::~HostConnection() {
  disconnect();
  toController_->release();
  toComponent_->release();
}

tresult HostConnection::connect() {
  if (component_ == nullptr || controller_ == nullptr) return kInvalidArgument;
  // Set before either call, so that disconnect() reaches both halves even if one refused. Both are
  // tried, and the first failure is the answer.
  connected_ = true;
  const tresult first = component_->connect(toController_);
  const tresult second = controller_->connect(toComponent_);
  return first != kResultOk ? first : second;
}

void HostConnection::disconnect() {
  if (connected_) {
    component_->disconnect(toController_);
    controller_->disconnect(toComponent_);
    connected_ = false;
  }
  // Cutting comes last, so the halves can still exchange messages while they disconnect. It also
  // runs when connect() was never called, to give up the references the proxies took on their
  // targets.
  toController_->cut();
  toComponent_->cut();
}

}  // namespace Steinberg::Hosting
