#include "plugin/vst3/shell/editor/editor_stand_in_app.h"

#include <cstdio>

#include "gui/toolkit/core/zq_panel_widget.h"

namespace {

// Constant-initialised, so a maker set by another file's static
// initialiser is never overwritten.
QvEditorAppMaker g_maker = nullptr;

}  // namespace

std::unique_ptr<QvEditorApp> QvMakeEditorApp() {
  if (g_maker) return g_maker();
  return std::make_unique<QvEditorStandInApp>();
}

void QvSetEditorAppMaker(QvEditorAppMaker maker) { g_maker = maker; }

bool QvEditorStandInApp::Init(const QvAppInitParams& params) {
  // The base start-up comes first because the root widget is fetched from it; if it fails, no
  // panel is built.
  if (!QvApp::Init(params)) return false;
  applicationId_ = params.applicationId;
  ZqRootWidget* root = GetRootWidget();
  // Sizing the root sizes the child window; the view then takes its size
  // from the root.
  root->SetBounds(ZqRect{0, 0, kWidth, kHeight}, false);
  auto* background = new ZqPanelWidget(kBackgroundId, ZqRect{0, 0, kWidth, kHeight}, ZqColor{0x20, 0x24, 0x2c, 0xff});
  auto* button = new ZqPanelWidget(kButtonId, kButtonRect, ZqColor{0xd0, 0x60, 0x20, 0xff});
  // The callback is static, so the object itself travels as the context pointer and is cast back
  // in PanelCallback.
  background->SetNotifyCallback(&QvEditorStandInApp::PanelCallback, this);
  button->SetNotifyCallback(&QvEditorStandInApp::PanelCallback, this);
  background->AddChild(button, false);
  root->AddChild(background, false);
  root->SetVisible(true, true);
  return true;
}

void QvEditorStandInApp::PanelCallback(ZqNotifyCode code, ZqWidget* sender, void*, void* app) {
  if (code != kZqNotifyLeftPress) return;
  char line[32];
  std::snprintf(line, sizeof line, "press %d", static_cast<int>(sender->GetId()));
  static_cast<QvEditorStandInApp*>(app)->Log(line);
}

void QvEditorStandInApp::Log(const char* line) {
  log_.emplace_back(line);
  std::fprintf(stderr, "editor: %s\n", line);
  std::fflush(stderr);
}

bool QvEditorStandInApp::HandleUIEvent(const QvUIEvent& event) {
  char line[96];
  // Only code 1 has its payload read; code 25 carries one too but logs as plain "event 25".
  if (event.code == 1) {
    const QvVariant& value = event.payload.MemberConst("value");
    const auto id = static_cast<unsigned>(event.payload.MemberConst("paramID").ToUInt32());
    std::snprintf(line, sizeof line, "event 1 %u %d %s", id, static_cast<int>(value.GetType()),
                  value.ToString().CStr());
  } else {
    std::snprintf(line, sizeof line, "event %u", static_cast<unsigned>(event.code));
  }
  Log(line);
  return QvApp::HandleUIEvent(event);
}
