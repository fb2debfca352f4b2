// QvVarnholtApp: Init and Shutdown, the dialog registry, the root
// controller and the real-time status copy.
#include "app/product/qv_varnholt_app.h"

#include <algorithm>

#include "app/framework/qv_view_controller.h"
#include "app/framework/qv_zq_dialog.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "app/product/qv_product_clock.h"
#include "app/product/qv_product_events.h"
#include "foundation/qv_file_system.h"
#include "foundation/qv_path.h"
#include "foundation/qv_preferences.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/core/presets/preset_image_layout.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/preset_records.h"

namespace {

// What the root is dismissed of before a new root controller shows while a
// skinned dialog is up: popups, capture, the text edit and the drag.
constexpr uint32_t kRootDismissFlags = 0x1E;

}  // namespace

QvVarnholtApp::QvVarnholtApp() : pendingFolders_(8, 8) {
  // Zero is a valid controller number, so an empty status needs this marker to say that none was
  // seen.
  status_.bytes[kStatusLastController] = kNoController;
}

// Repeats parts of Shutdown without doing them twice: Shutdown clears updateDelegateAdded_,
// empties the dialog map and sets ownedFactory_ to null.
QvVarnholtApp::~QvVarnholtApp() {
  // Whatever Shutdown did not get to (a failed or missing Init).
  watch_.Stop();
  if (updateDelegateAdded_) QvUpdateManager::GetInstance()->RemoveDelegate(&updateDelegate_);
  folderTimer_.Stop();
  DeleteDialogControllers();
  delete ownedFactory_;
  // Its pending scans post to this app, so it goes before the rest of it.
  librarian_.reset();
}

void QvVarnholtApp::SetProductUi(std::unique_ptr<IQvProductUi> ui) {
  ui_ = std::move(ui);
}

// Once the base class has succeeded nothing here makes Init fail; a missing factory, panel or
// editor only leaves that part out. The order matters: key paths are on before the update time is
// read, and the factory is in place before LoadMainPanel, which returns at once without one.
bool QvVarnholtApp::Init(const QvAppInitParams& params) {
  if (!QvApp::Init(params)) return false;
  // Product keys nest under the variant's name.
  if (QvPreferences* preferences = GetPreferences()) preferences->EnableKeyPaths();
  if (ui_) ui_->RegisterDialogs(*this);
  LoadProductStrings();
  // The cast is unchecked, so params.editor must be this editor type or null. Methods that use
  // editor_ test it for null.
  editor_ = static_cast<QvVarnholtPluginEditor*>(params.editor);
  const QvVariantData& variant = QvVariantRecord();
  QvArray<QvString> endings;
  // The variant lists its extensions without the dot, so abc becomes .abc.
  for (const char* ending : variant.presetExtensions) endings.Append(QvString::Concat(".", ending));
  librarian_ = std::make_unique<QvVarnholtLibrarianWorker>(&librarianHost_, QvLibrarianExtensions(endings));
  FixFolders();
  WatchFolders();
  StartUpdateManager();
  if (!GetResourceFolder().IsEmpty()) {
    QvFileSystem::EnumerateDirectory(GetResourceFolder(), true, &QvVarnholtApp::LoadResourceFile, this);
  }
  if (ui_) {
    QvString skinFolder = QvPath::Combine(GetResourceFolder(), "UI");
    QvPath::SetTrailingSeparator(skinFolder, true);
    AdoptWidgetFactory(ui_->CreateWidgetFactory(skinFolder));
  }
  LoadMainPanel();
  SizeRoot();
  QvVariant nextCheck;
  // The default of 0 means that an app with no stored time posts a check on its first start. With
  // 1000 stored, the clock at 999 posts nothing and at 1000 it does.
  GetPreference(nextCheck, "NextUpdateCheckTime", QvVariant(int32_t{0}));
  if (QvProductTimeNow() >= nextCheck.ToUInt32())
    PostUIEvent(QvUIEvent(kQvEventCheckForUpdates, QvVariant(false)));
  if (ZqRootWidget* root = GetRootWidget()) {
    // A root inside a scroll container is shown through that container, the outermost widget.
    ZqWidget* outer = root->GetScrollContainer();
    if (outer) {
      outer->SetVisible(true, true);
    } else {
      root->SetVisible(true, true);
    }
  }
  return true;
}

void QvVarnholtApp::StartUpdateManager() {
  QvUpdateManager* manager = QvUpdateManager::GetInstance();
  manager->Start();
  // The manager is shared and outlives this app, so the delegate must be removed again. The flag
  // records that there is something to remove.
  if (manager->AddDelegate(&updateDelegate_) >= 0) updateDelegateAdded_ = true;
  manager->AddComponent(GetProductName(), GetProductCode(), GetPackedVersion());
}

// Loads the panel, finds its status bar, then wraps it in a root controller. A panel that came
// with an error is deleted here; a good one passes to the controller.
void QvVarnholtApp::LoadMainPanel() {
  QvZqWidgetFactory* factory = GetWidgetFactory();
  if (!factory) return;
  int32_t error = 0;
  ZqWidget* panel = factory->LoadPanel("app-main.xml", nullptr, &error);
  if (!panel || error != 0) {
    // A broken panel leaves an empty window.
    delete panel;
    return;
  }
  // Borrowed, not owned, and valid only as long as the panel; Shutdown clears the pointer before
  // it drops the root controller.
  statusBar_ = ui_ ? ui_->FindStatusBar(panel) : nullptr;
  if (statusBar_) {
    QvString prompt;
    GetLocalizedString(prompt, "app.midi",
                       "MIDI LEARN MODE: Select a control in this view and send a MIDI CC to the plugin to "
                       "assign MIDI control to the selected parameter.");
    statusBar_->SetPromptText(prompt.CStr());
  }
  QvViewController* main = ui_ ? ui_->CreateMainViewController(*this, panel) : nullptr;
  const bool productController = main != nullptr;
  // Until the product has a main view of its own the panel still shows.
  if (!main) main = new QvViewController(this, panel, true);
  SetRootController(main);
  // Runs after SetRootController because it passes on the current root controller. It uses ui_
  // unchecked, which holds because productController can only be true when ui_ exists.
  if (productController) ShowInitialPage();
}

// Chooses the first page: a failed impulse response in any slot wins over the page parameter, and
// page 0 remains when neither can be read.
void QvVarnholtApp::ShowInitialPage() {
  int32_t page = 0;
  QvIRInfo ir{};
  bool irFailed = false;
  if (editor_ && editor_->GetIRInfo(&ir) >= 0) {
    for (const auto& slot : ir.slots) {
      // The result is read as unsigned and cast back to find its sign: 0xFFFFFFFF becomes -1, a
      // failure, while 0 and positive values pass.
      if (static_cast<int32_t>(QvLe::GetU32(slot + QvPresetImageLayout::kIrResultAt)) < 0) irFailed = true;
    }
  }
  if (irFailed) {
    page = kCabinetPage;
  } else if (editor_) {
    TorsaCore_Param_Value value{};
    if (editor_->GetParameter(kPageParameter, &value) >= 0) page = value.value.i;
  }
  ui_->ShowInitialView(GetRootViewController(), page);
}

void QvVarnholtApp::SizeRoot() {
  ZqRootWidget* root = GetRootWidget();
  if (!root) return;
  root->SetMinimumSize(ZqPoint(kMinRootWidth, kMinRootHeight));
  ZqRect bounds = root->GetBounds();
  if (bounds.Width() < kMinRootWidth || bounds.Height() < kMinRootHeight) {
    bounds.right = bounds.left + std::max(bounds.Width(), kMinRootWidth);
    bounds.bottom = bounds.top + std::max(bounds.Height(), kMinRootHeight);
    root->SetBounds(bounds, true);
  }
  // Whatever the size was before, the root ends at the origin with exactly the minimum size.
  root->SetBounds(ZqRect(0, 0, kMinRootWidth, kMinRootHeight), true);
}

// Stops the sources of new work first (watch, update delegate, timer), then takes down dialogs,
// factory and root controller, and the base class last. The fields are reset afterwards so that a
// later Init starts from empty state.
void QvVarnholtApp::Shutdown() {
  watch_.Stop();
  if (updateDelegateAdded_) QvUpdateManager::GetInstance()->RemoveDelegate(&updateDelegate_);
  updateDelegateAdded_ = false;
  folderTimer_.Stop();
  if (ZqRootWidget* root = GetRootWidget()) {
    if (!root->Layers().empty()) root->PopLayer();
  }
  CloseActiveDialog();
  DeleteDialogControllers();
  // The base class lets go of the factory before it is deleted.
  SetWidgetFactory(nullptr);
  delete ownedFactory_;
  ownedFactory_ = nullptr;
  statusBar_ = nullptr;
  SetRootViewController(nullptr);
  QvApp::Shutdown();
  // Cleared only after the base Shutdown, so methods that depend on editor_ still have it during
  // that call.
  editor_ = nullptr;
  hostWindow_ = nullptr;
  hostWindowCached_ = false;
  status_ = QvRealTimeStatus{};
  status_.bytes[kStatusLastController] = kNoController;
  errorStrings_.Clear();
  engineErrorStrings_.Clear();
  tooltipStrings_.Clear();
}

// Asks the editor once and keeps the answer, even a null one, until Shutdown. Without an editor
// nothing is cached, so a later call can still ask.
ZqNativeWindow QvVarnholtApp::GetHostWindow() {
  if (!hostWindowCached_ && editor_) {
    hostWindow_ = editor_->GetHostTopWindow();
    hostWindowCached_ = true;
  }
  return hostWindow_;
}

ZqNativeWindow QvVarnholtApp::GetDialogParentWindow() {
  if (auto* active = dynamic_cast<QvZqDialogController*>(GetActiveDialogController())) {
    QvZqDialog* dialog = active->GetDialog();
    // An active skinned controller without a dialog gives null, not the host window.
    return dialog ? dialog->GetWindowHandle() : nullptr;
  }
  return GetHostWindow();
}

void QvVarnholtApp::OnRootWindowResized(bool resizedByRoot) {
  ZqRootWidget* root = GetRootWidget();
  // Only resizes that began at the root go on to the editor; sending the others back would answer
  // a resize with another resize.
  if (!resizedByRoot || !editor_ || !root) return;
  ZqWidget* outer = root->GetScrollContainer() ? root->GetScrollContainer() : root;
  editor_->ResizeView(outer->GetBounds());
}

void QvVarnholtApp::OnModalLayerEnded() {
  // learnMode_ is not changed here; the posted event carries the request to switch it off.
  if (learnMode_) PostUIEvent(QvUIEvent(kQvEventLearnMode, QvVariant(false)));
}

void QvVarnholtApp::LoadProductStrings() {
  struct Table {
    const char* format;
    QvStringTable* table;
  } tables[] = {{"appErrorStrings_%s.json", &errorStrings_},
                {"torsaCoreErrorStrings_%s.json", &engineErrorStrings_},
                {"appTooltipStrings_%s.json", &tooltipStrings_}};
  for (const Table& t : tables) {
    // Cleared first so that no strings of an earlier language remain when the new file is missing.
    t.table->Clear();
    QvString file;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format comes from the table above and not from a literal, hence the silenced warning.
    // Each entry must hold exactly one %s: language en gives appErrorStrings_en.json.
    file.Format(t.format, GetLanguage().CStr());
#pragma GCC diagnostic pop
    // No fallback folder: a missing table stays empty.
    t.table->Load(QvPath::Combine(GetResourceFolder(), file));
  }
}

// Takes ownership of the controller even when it fails: for an id already in use the new
// controller is deleted and the first one stays. After false the caller must not use the pointer.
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
    // Nulled at once so that a lookup made while a later controller is being deleted finds null
    // and not a dangling pointer.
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
  // Adopting the same factory again must not delete it. This also covers a product that declines,
  // when both pointers are null.
  if (factory == ownedFactory_) return;
  delete ownedFactory_;
  ownedFactory_ = factory;
  SetWidgetFactory(factory);
}

// Swaps root controllers in a fixed order: the old one is told, its widget removed, and it is told
// again before the new one is installed. The new widget is then added between its own two notices.
// The old controller is not touched after the swap.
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
  // Without a root or a widget the controller is still installed, but it gets no appear notices.
  if (!root || !widget) return;
  ZqWidget* outer = widget->GetScrollContainer() ? widget->GetScrollContainer() : widget;
  const ZqRect bounds = outer->GetBounds();
  // The root takes the size of the outermost widget but not its position: bounds from (10, 20) to
  // (810, 620) give a root of 800 x 600 at the origin.
  root->SetBounds(ZqRect(0, 0, bounds.Width(), bounds.Height()), false);
  controller->ViewWillAppear();
  root->AddChild(outer, false);
  controller->ViewDidAppear();
  root->Invalidate();
}

// Comes from the status copy, so it is only as fresh as the last successful RefreshRealTimeStatus.
int32_t QvVarnholtApp::GetOutputChannelCount() const {
  return static_cast<int32_t>(QvLe::GetU32(status_.bytes + kStatusOutputMeter));
}

void QvVarnholtApp::RefreshRealTimeStatus() {
  if (!editor_) return;
  // Read before the copy is replaced, because activity is reported only when it begins: readings
  // of 0, 1, 1, 0, 1 post at the second and the fifth.
  const bool wasActive = status_.bytes[kStatusMidiActivity] != 0;
  QvRealTimeStatus fresh{};
  // A busy bridge answers an all-zero record: taken as it stands, it would
  // report controller 0 and empty meters.
  if (editor_->GetRealTimeStatus(&fresh) < 0) return;
  // Replaced only after a successful read, so a failed one keeps the old values and the next
  // comparison still has its last real reading.
  status_ = fresh;
  const uint8_t controller = status_.bytes[kStatusLastController];
  // Posted on each refresh that names a controller, even when the number is unchanged.
  if (controller != kNoController) PostUIEvent(QvUIEvent(kQvEventMidiController, QvVariant(controller)));
  if (status_.bytes[kStatusMidiActivity] != 0 && !wasActive)
    PostUIEvent(QvUIEvent(kQvEventMidiActivity, QvVariant()));
}
