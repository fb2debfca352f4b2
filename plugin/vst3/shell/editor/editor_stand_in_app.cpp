#include "plugin/vst3/shell/editor/editor_stand_in_app.h"

#include <cstdio>

#include "gui/toolkit/core/zq_panel_widget.h"

std::unique_ptr<QvEditorApp> QvMakeEditorApp() { return std::make_unique<QvEditorStandInApp>(); }

bool QvEditorStandInApp::Init(const QvAppInitParams& params) {
  if (!QvApp::Init(params)) return false;
  applicationId_ = params.applicationId;
  ZqRootWidget* root = GetRootWidget();
  // Sizing the root sizes the child window; the view then takes its size
  // from the root.
  root->SetBounds(ZqRect{0, 0, kWidth, kHeight}, false);
  auto* background = new ZqPanelWidget(kBackgroundId, ZqRect{0, 0, kWidth, kHeight}, ZqColor{0x20, 0x24, 0x2c, 0xff});
  auto* button = new ZqPanelWidget(kButtonId, kButtonRect, ZqColor{0xd0, 0x60, 0x20, 0xff});
  background->SetNotifyCallback(&QvEditorStandInApp::PanelCallback, this);
  button->SetNotifyCallback(&QvEditorStandInApp::PanelCallback, this);
  background->AddChild(button, false);
  root->AddChild(background, false);
  root->SetVisible(true, true);
  return true;
}

void QvEditorStandInApp::PanelCallback(ZqNotifyCode code, ZqWidget* sender, void*, void* app) {
  if (code != kZqNotifyLeftPress) return;
  static_cast<QvEditorStandInApp*>(app)->log_.push_back("press " + std::to_string(sender->GetId()));
}

bool QvEditorStandInApp::HandleUIEvent(const QvUIEvent& event) {
  std::string line = "event " + std::to_string(event.code);
  if (event.code == 1) {
    const QvVariant& value = event.payload.MemberConst("value");
    line += " " + std::to_string(event.payload.MemberConst("paramID").ToUInt32()) + " " +
            std::to_string(static_cast<int>(value.GetType())) + " " + std::string(value.ToString().CStr());
  }
  log_.push_back(line);
  std::fprintf(stderr, "editor: %s\n", line.c_str());
  std::fflush(stderr);
  return QvApp::HandleUIEvent(event);
}
