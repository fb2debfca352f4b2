// The shared processor of the state and preset-image harnesses: one Vorn
// processor without an engine instance, made once (it starts a worker), its
// lock held around each input as the shells hold it.
#pragma once

#include "plugin/core/processor/plugin_processor.h"

inline QvPluginProcessor2& FuzzProcessor() {
  static QvPluginProcessor2* processor = new QvPluginProcessor2(0, nullptr, 2, 2);
  return *processor;
}
