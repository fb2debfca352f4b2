// The notifications other instances sent this one, taken from its queue at
// most eight at a time (QvExternalNotifications, 132 bytes): u32 count 0..8
// at 0, then eight 16-byte notifications from 4, oldest first.
#pragma once

#include <cstdint>

#include "plugin/core/processor/external_plugin_notify.h"

constexpr uint32_t kQvExternalNotificationsBytes = 132;
constexpr uint32_t kQvExternalNotificationsCapacity = 8;

struct QvExternalNotifications {
  uint32_t count;
  EXTERNAL_PLUGIN_NOTIFY items[kQvExternalNotificationsCapacity];
};

// Items at and beyond count are written as zeros.
void QvWriteExternalNotifications(const QvExternalNotifications& notifications, uint8_t* out);
// -> false, with the record untouched, unless size is the record's and the
// count is at most 8.
bool QvReadExternalNotifications(const uint8_t* in, uint32_t size, QvExternalNotifications* notifications);
