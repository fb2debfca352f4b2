// K47ExternalPluginNotificationCenter: the one process-wide list of plug-in
// processors that take notifications from the other instances of the
// process. It is made on first use and never destroyed, so that instances
// torn down while the process ends still find it.
#pragma once

#include "foundation/qv_list.h"
#include "foundation/qv_lock.h"
#include "plugin/core/processor/external_plugin_notify.h"

class K47ExternalPluginNotificationCenter {
 public:
  class IReceiver {
   public:
    virtual ~IReceiver() = default;
    // On whatever thread broadcasts.
    virtual void ReceiveExternalNotification(const EXTERNAL_PLUGIN_NOTIFY& notification) = 0;

   protected:
    IReceiver() = default;
    IReceiver(const IReceiver&) = default;
    IReceiver& operator=(const IReceiver&) = default;
  };

  static K47ExternalPluginNotificationCenter& Instance();

  // Appends receiver unless it is registered already.
  void Add(IReceiver* receiver);
  // Removes receiver; one that is not registered is ignored.
  void Remove(IReceiver* receiver);
  bool Contains(IReceiver* receiver);
  uint32_t GetCount();
  // Hands notification to every registered receiver but sender, under the
  // center's lock, so no receiver leaves while it is being called.
  void Broadcast(const IReceiver* sender, const EXTERNAL_PLUGIN_NOTIFY& notification);

  K47ExternalPluginNotificationCenter(const K47ExternalPluginNotificationCenter&) = delete;
  K47ExternalPluginNotificationCenter& operator=(const K47ExternalPluginNotificationCenter&) = delete;

 private:
  K47ExternalPluginNotificationCenter() = default;
  ~K47ExternalPluginNotificationCenter() = default;

  QvLock lock_;
  QvList<IReceiver*> receivers_;
};
