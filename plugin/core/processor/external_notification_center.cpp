/*
 * Keeps a duplicate-free list of receivers for the whole process and passes a notification from
 * one of them to the others. Each operation walks or changes the list under the one lock, so
 * threads may register, leave and broadcast at the same time. The list holds bare pointers, so a
 * receiver must remove itself before it is destroyed.
 */
#include "plugin/core/processor/external_notification_center.h"

#include <new>

K47ExternalPluginNotificationCenter& K47ExternalPluginNotificationCenter::Instance() {
  // Made once, thread-safely, and never destroyed: processors of other
  // static objects may leave it while the process ends.
  static K47ExternalPluginNotificationCenter* center = new K47ExternalPluginNotificationCenter();
  return *center;
}

void K47ExternalPluginNotificationCenter::Add(IReceiver* receiver) {
  QvLockHold hold(lock_);
  for (auto* node = receivers_.GetHead(); node != nullptr; node = node->next) {
    if (node->item == receiver) return;
  }
  receivers_.AddTail(receiver);
}

void K47ExternalPluginNotificationCenter::Remove(IReceiver* receiver) {
  QvLockHold hold(lock_);
  for (auto* node = receivers_.GetHead(); node != nullptr; node = node->next) {
    if (node->item == receiver) {
      receivers_.Remove(node);
      return;
    }
  }
}

bool K47ExternalPluginNotificationCenter::Contains(IReceiver* receiver) {
  QvLockHold hold(lock_);
  for (auto* node = receivers_.GetHead(); node != nullptr; node = node->next) {
    if (node->item == receiver) return true;
  }
  return false;
}

uint32_t K47ExternalPluginNotificationCenter::GetCount() {
  QvLockHold hold(lock_);
  return static_cast<uint32_t>(receivers_.GetCount());
}

void K47ExternalPluginNotificationCenter::Broadcast(const IReceiver* sender,
                                                    const EXTERNAL_PLUGIN_NOTIFY& notification) {
  QvLockHold hold(lock_);
  for (auto* node = receivers_.GetHead(); node != nullptr; node = node->next) {
    // Runs on the sender's thread with the lock held, so a slow receiver delays every other user
    // of the center. A null sender leaves nobody out.
    if (node->item != sender) node->item->ReceiveExternalNotification(notification);
  }
}
