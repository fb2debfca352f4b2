// The editor's application until the product's user interface exists: one
// 960 x 540 panel tree over the root, with a "button" panel in it, that logs
// every UI event it drains and every press on its panels, so that hosts and
// tests can see the editor's window, events and input arrive.
#pragma once

#include <string>
#include <vector>

#include "plugin/vst3/shell/editor/editor_app.h"

class QvEditorStandInApp : public QvEditorApp {
 public:
  static constexpr int32_t kWidth = 960;
  static constexpr int32_t kHeight = 540;
  // The pressable panel: where it stands in the root.
  static constexpr ZqRect kButtonRect{40, 40, 240, 120};
  static constexpr int32_t kBackgroundId = 1;
  static constexpr int32_t kButtonId = 2;

  bool Init(const QvAppInitParams& params) override;
  bool HandleUIEvent(const QvUIEvent& event) override;

  // "event <code>" per drained event (with "paramID" and "value" for code
  // 1), "press <id>" per left press on a panel; oldest first.
  const std::vector<std::string>& GetLog() const { return log_; }
  uint32_t GetApplicationId() const { return applicationId_; }

 private:
  // Kept, and written to standard error for whoever runs the host.
  void Log(const char* line);
  static void PanelCallback(ZqNotifyCode code, ZqWidget* sender, void* data, void* app);

  std::vector<std::string> log_;
  uint32_t applicationId_ = 0;
};
