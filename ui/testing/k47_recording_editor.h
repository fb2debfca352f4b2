// K47RecordingEditor: the plug-in editor of the view tests. What a format
// would carry to the host (edits, the mouse hooks, view resizes) is written
// down; the host takes the edits unless told otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

struct K47HostEdit {
  int32_t gesture;
  int32_t hostIndex;
  double displayValue;
  int32_t valueKind;
};

struct K47MouseHook {
  bool down;  // ParameterMouseDown, else ParameterMouseUp
  int32_t paramId;
  uint32_t modifiers;
};

class K47RecordingEditor : public QvVarnholtPluginEditor {
 public:
  explicit K47RecordingEditor(std::unique_ptr<QvVarnholtPluginProcessorBridge> bridge)
      : QvVarnholtPluginEditor(std::move(bridge)) {}

  bool EditHostParameter(int32_t gesture, int32_t hostIndex, double displayValue,
                         int32_t valueKind) override {
    hostEdits.push_back({gesture, hostIndex, displayValue, valueKind});
    return hostTakes;
  }
  void ParameterMouseDown(int32_t paramId, uint32_t modifiers) override {
    mouseHooks.push_back({true, paramId, modifiers});
  }
  void ParameterMouseUp(int32_t paramId, uint32_t modifiers) override {
    mouseHooks.push_back({false, paramId, modifiers});
  }
  void ResizeView(const ZqRect& rect) override { resizes.push_back(rect); }

  std::vector<K47HostEdit> hostEdits;
  std::vector<K47MouseHook> mouseHooks;
  std::vector<ZqRect> resizes;
  // EditHostParameter's answer.
  bool hostTakes = true;
};
