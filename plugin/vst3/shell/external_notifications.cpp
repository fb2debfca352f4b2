/*
 * Converts a batch of notifications to and from its fixed-size record, leaving each slot to the
 * 16-byte notification codec. The writer cuts an oversized count to 8, while the reader refuses
 * such a record.
 */
#include "plugin/vst3/shell/external_notifications.h"

#include <cstring>

#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_value_bytes.h"

void QvWriteExternalNotifications(const QvExternalNotifications& notifications, uint8_t* out) {
  const uint32_t count = notifications.count < kQvExternalNotificationsCapacity
                             ? notifications.count
                             : kQvExternalNotificationsCapacity;
  QvLe::PutU32(out, count);
  for (uint32_t i = 0; i < kQvExternalNotificationsCapacity; ++i) {
    // Slot i starts at 4 + 16 * i: the last, i = 7, covers bytes 116 to 131 of the 132.
    uint8_t* at = out + 4 + i * kQvNotificationBytes;
    if (i < count) {
      QvWriteNotification(notifications.items[i], at);
    } else {
      std::memset(at, 0, kQvNotificationBytes);
    }
  }
}

bool QvReadExternalNotifications(const uint8_t* in, uint32_t size, QvExternalNotifications* notifications) {
  if (in == nullptr || notifications == nullptr || size != kQvExternalNotificationsBytes) return false;
  const uint32_t count = QvLe::GetU32(in);
  // Tested before the first store, so a refusal changes nothing.
  if (count > kQvExternalNotificationsCapacity) return false;
  notifications->count = count;
  for (uint32_t i = 0; i < kQvExternalNotificationsCapacity; ++i) {
    notifications->items[i] = QvReadNotification(in + 4 + i * kQvNotificationBytes);
  }
  return true;
}
