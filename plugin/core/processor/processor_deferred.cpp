// The worker that applies the host's model and structure changes, which the
// audio thread only keeps (see deferred_param_changes.h).
#include "plugin/core/processor/plugin_processor.h"

bool QvPluginProcessor2::StartDeferredWorker() {
  return deferredQueue_.Post(&QvPluginProcessor2::RunDeferredWorker, QvVariant(), 0, nullptr);
}

void QvPluginProcessor2::RunDeferredWorker(QvPluginProcessor2* self, uint32_t, const QvVariant*, QvVariant*) {
  uint32_t seen = 0;
  while (!self->deferredStop_.load()) {
    if (self->deferred_.HasPending()) {
      self->ApplyDeferredChanges();
      continue;
    }
    seen = self->deferred_.WaitForSignal(seen);
  }
}

void QvPluginProcessor2::ApplyDeferredChanges() {
  QvLockHold hold(lock_);
  uint32_t id = 0;
  TorsaCore_Param_Value value{};
  while (deferred_.Take(&id, &value)) SetPresetParameter(id, value, kQvChangeFromHost);
}
