// QvVarnholtApp: Init and Shutdown, the dialog registry, the root
// controller and the real-time status copy.
#include "app/product/qv_varnholt_app.h"

#include "app/framework/qv_view_controller.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "app/product/qv_product_events.h"
#include "foundation/qv_file_system.h"
#include "foundation/qv_path.h"
#include "foundation/qv_preferences.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "plugin/vst3/shell/le_fields.h"

namespace {

// What the root is dismissed of before a new root controller shows while a
// skinned dialog is up: popups, capture, the text edit and the drag.
constexpr uint32_t kRootDismissFlags = 0x1E;

}  // namespace

QvVarnholtApp::QvVarnholtApp() {
  status_.bytes[kStatusLastController] = kNoController;
}

QvVarnholtApp::~QvVarnholtApp() {
  // Whatever Shutdown did not get to (a failed or missing Init).
  DeleteDialogControllers();
  delete ownedFactory_;
}

bool QvVarnholtApp::Init(const QvAppInitParams& params) {
  if (!QvApp::Init(params)) return false;
  // Product keys nest under the variant's name.
  if (QvPreferences* preferences = GetPreferences()) preferences->EnableKeyPaths();
  LoadProductStrings();
  editor_ = static_cast<QvVarnholtPluginEditor*>(params.editor);
  if (!GetResourceFolder().IsEmpty()) {
    QvFileSystem::EnumerateDirectory(GetResourceFolder(), true, &QvVarnholtApp::LoadResourceFile, this);
  }
  return true;
}

void QvVarnholtApp::Shutdown() {
  if (ZqRootWidget* root = GetRootWidget()) {
    if (!root->Layers().empty()) root->PopLayer();
  }
  CloseActiveDialog();
  DeleteDialogControllers();
  SetWidgetFactory(nullptr);
  delete ownedFactory_;
  ownedFactory_ = nullptr;
  SetRootViewController(nullptr);
  statusBar_ = nullptr;
  QvApp::Shutdown();
  editor_ = nullptr;
  status_ = QvRealTimeStatus{};
  status_.bytes[kStatusLastController] = kNoController;
  errorStrings_.Clear();
  engineErrorStrings_.Clear();
  tooltipStrings_.Clear();
}

void QvVarnholtApp::LoadProductStrings() {
  struct Table {
    const char* format;
    QvStringTable* table;
  } tables[] = {{"appErrorStrings_%s.json", &errorStrings_},
                {"torsaCoreErrorStrings_%s.json", &engineErrorStrings_},
                {"appTooltipStrings_%s.json", &tooltipStrings_}};
  for (const Table& t : tables) {
    t.table->Clear();
    QvString file;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    file.Format(t.format, GetLanguage().CStr());
#pragma GCC diagnostic pop
    // No fallback folder: a missing table stays empty.
    t.table->Load(QvPath::Combine(GetResourceFolder(), file));
  }
}

bool QvVarnholtApp::RegisterDialogController(int32_t id, QvZqDialogController* controller) {
  if (controller == nullptr) return false;
  if (dialogs_.FindNode(id) != nullptr) {
    delete controller;
    return false;
  }
  dialogs_.GetOrInsert(id) = controller;
  return true;
}

QvZqDialogController* QvVarnholtApp::GetDialogController(int32_t id) const {
  const auto* node = dialogs_.FindNode(id);
  return node != nullptr ? node->value : nullptr;
}

void QvVarnholtApp::DeleteDialogControllers() {
  for (auto* node = dialogs_.First(); node != nullptr; node = dialogs_.Next(node)) {
    delete node->value;
    node->value = nullptr;
  }
  dialogs_.RemoveAll();
}

void QvVarnholtApp::GetVersionInfo(int32_t* packedVersion, int32_t* pluginVersion,
                                   QvString* pluginVersionText) const {
  if (packedVersion) *packedVersion = static_cast<int32_t>(GetPackedVersion());
  if (pluginVersion) *pluginVersion = pluginVersion_;
  if (pluginVersionText) *pluginVersionText = pluginVersionText_;
}

void QvVarnholtApp::SetPluginVersion(int32_t number, const QvString& text) {
  pluginVersion_ = number;
  pluginVersionText_ = text;
}

void QvVarnholtApp::AdoptWidgetFactory(QvZqWidgetFactory* factory) {
  if (factory == ownedFactory_) return;
  delete ownedFactory_;
  ownedFactory_ = factory;
  SetWidgetFactory(factory);
}

void QvVarnholtApp::SetRootController(QvViewController* controller) {
  QvViewController* previous = GetRootViewController();
  if (previous == controller) return;
  ZqRootWidget* root = GetRootWidget();
  if (root && GetActiveDialogController()) root->Dismiss(kRootDismissFlags);
  if (previous) {
    previous->ViewWillDisappear();
    if (root && previous->GetWidget()) root->RemoveChild(previous->GetWidget(), false);
    previous->ViewDidDisappear();
  }
  SetRootViewController(controller);
  ZqWidget* widget = controller ? controller->GetWidget() : nullptr;
  if (!root || !widget) return;
  const ZqWidget* outer = widget->GetScrollContainer() ? widget->GetScrollContainer() : widget;
  const ZqRect bounds = outer->GetBounds();
  root->SetBounds(ZqRect(0, 0, bounds.Width(), bounds.Height()), false);
  controller->ViewWillAppear();
  root->AddChild(const_cast<ZqWidget*>(outer), false);
  controller->ViewDidAppear();
  root->Invalidate();
}

int32_t QvVarnholtApp::GetOutputChannelCount() const {
  return static_cast<int32_t>(QvLe::GetU32(status_.bytes + kStatusOutputMeter));
}

void QvVarnholtApp::RefreshRealTimeStatus() {
  if (!editor_) return;
  const bool wasActive = status_.bytes[kStatusMidiActivity] != 0;
  QvRealTimeStatus fresh{};
  // A busy bridge answers an all-zero record: taken as it stands, it would
  // report controller 0 and empty meters.
  if (editor_->GetRealTimeStatus(&fresh) < 0) return;
  status_ = fresh;
  const uint8_t controller = status_.bytes[kStatusLastController];
  if (controller != kNoController) PostUIEvent(QvUIEvent(kQvEventMidiController, QvVariant(controller)));
  if (status_.bytes[kStatusMidiActivity] != 0 && !wasActive)
    PostUIEvent(QvUIEvent(kQvEventMidiActivity, QvVariant()));
}
