// QvApp: construction, Init and Shutdown, the root's notifications.
#include "app/framework/qv_app.h"

#include "app/framework/qv_view_controller.h"
#include "app/utilities/module_version_info.h"
#include "foundation/qv_path.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_functions.h"

namespace {

// Application objects with a running Init. Created and shut down on the
// host's one UI thread, so no lock.
int32_t gInstanceCount = 0;

}  // namespace

QvApp::QvApp() : language_("eng") {}

// The flag only permits running without a window. Init must also be given kWindowlessMode, and any
// other mode makes or attaches a window as usual.
QvApp::QvApp(bool windowless) : windowless_(windowless), language_("eng") {}

QvApp::~QvApp() {
  // Whatever Shutdown did not get to (a failed or missing Init).
  delete rootViewController_;
  DeleteAuxControllers();
  delete preferences_;
}

// In these modes the app makes its own child window. They also choose the dialog library's
// start-up flag and the scope of the preferences, and keep Shutdown from saving them.
bool QvApp::IsChildWindowMode(int32_t mode) { return mode == 1 || mode == 2 || mode == 3 || mode == 5 || mode == 6; }

// 0 means that the mode has no window. Init refuses such a mode unless it runs windowless, so a
// new window mode needs a value here.
uint32_t QvApp::ToolkitOptionsForMode(int32_t mode) {
  switch (mode) {
    case 1:
      return 0x44001;
    case 2:
    case 5:
      return 0x48001;
    case 3:
    case 6:
      return 0x42001;
    case 4:
    case 7:
      return 0x40001;
    default:
      return 0;
  }
}

int32_t QvApp::GetInstanceCount() { return gInstanceCount; }

void QvApp::LoadStrings() {
  QvString file;
  // For "eng" this is appStrings_eng.json, looked for in the resource folder and then in its
  // "strings" folder. A negative result from Load means failure.
  file.Format("appStrings_%s.json", language_.CStr());
  if (strings_.Load(QvPath::Combine(resourceFolder_, file)) >= 0) return;
  // A second failure leaves the table empty: lookups answer their defaults.
  strings_.Load(QvPath::Combine(QvPath::Combine(resourceFolder_, "strings"), file));
}

bool QvApp::Init(const QvAppInitParams& params) {
  if (started_) return false;  // running already: Shutdown first
  queueOpen_.store(false, std::memory_order_release);
  const int32_t mode = params.windowMode;
  const bool windowless = windowless_ && mode == kWindowlessMode;
  // Nothing process-wide is started for a mode that can make no window.
  if (ToolkitOptionsForMode(mode) == 0 && !windowless) return false;

  RwDialog::Startup(IsChildWindowMode(mode) ? 1u : 0u, nullptr, nullptr);
  resourceFolder_ = params.resourceFolder;
  company_ = params.company;
  hostWindow_ = params.window;
  dialogModule_ = params.dialogModule;

  productName_ = QvGetVersionInfoString(params.moduleHandle, kQvVersionProductName);
  internalName_ = QvGetVersionInfoString(params.moduleHandle, kQvVersionInternalName);
  packedVersion_ = QvGetModuleVersion(params.moduleHandle);
  productCode_ = params.productCode;
  productId_ = params.productId;
  quitCallback_ = params.quitCallback;
  quitContext_ = params.quitContext;
  // An empty language keeps the present one, which is "eng" after construction or Shutdown. Both
  // it and resourceFolder_ have to be set before LoadStrings, which builds the path from them.
  if (!params.language.IsEmpty()) language_ = params.language;
  LoadStrings();
  opaque_ = params.opaque;
  if (internalName_.IsEmpty()) internalName_ = productName_;

  // Copies, so that changes made by GetProductNames reach the preferences but not company_ and
  // productName_.
  QvString company = company_;
  QvString product = productName_;
  QvString name;
  GetProductNames(&company, &product, &name);
  // An Init that failed to get a root leaves its preferences behind, and the next attempt frees
  // them here.
  delete preferences_;
  preferences_ = new QvPreferences(company, product, name,
                                   IsChildWindowMode(mode) ? QvPreferences::kQvPreferencesUserScope : 0);
  preferences_->Load();  // a file that is not JSON leaves the defaults

  // Counted: only the first start of the process stores the options word.
  // The windowless program's dialogs are top-level windows, as in mode 4.
  ZqToolkitInit(ToolkitOptionsForMode(windowless ? 4 : mode));
  ++gInstanceCount;
  // From here StopProcessServices gives back both start-ups. No return may come between
  // RwDialog::Startup and this line, or the counts would no longer match.
  started_ = true;

  if (windowless) {
    windowMode_ = kWindowlessMode;
    queueOpen_.store(true, std::memory_order_release);
    initialised_ = true;
    return true;
  }

  ZqRootWidget* root = nullptr;
  // Modes 4 and 7 attach to the host's window. The others create a child, which is remembered so
  // that Shutdown can destroy it.
  if (mode == 4 || mode == 7) {
    root = ZqAttachWindow(params.window);
  } else {
    ZqNativeWindow child = nullptr;
    root = ZqCreateChildWindow(params.parentWindow, &child);
    childWindow_ = root ? child : nullptr;
  }
  if (!root) {
    windowMode_ = 0;
    // Clears started_ as well, so Init can be tried again.
    StopProcessServices();
    return false;
  }
  windowMode_ = mode;
  root_ = root;
  ZqWindowPort* port = root->GetWindowPort();
  {
    // port_ is written under portLock_ here and in DetachRootWidget; any new write needs the lock
    // too.
    std::lock_guard<std::mutex> hold(portLock_);
    port_ = port;
  }
  if (port) port->SetMsgHandler(this, nullptr);
  root->SetNotifyCallback(&QvApp::RootWidgetCallback, this);
  // Opened only after port_ is set: a thread that sees true with an acquiring load also sees the
  // port.
  queueOpen_.store(true, std::memory_order_release);
  initialised_ = true;
  return true;
}

void QvApp::StopProcessServices() {
  // Makes a second call do nothing, so the counts drop once for each start. The toolkit goes
  // before the dialog library, the reverse of Init.
  if (!started_) return;
  started_ = false;
  --gInstanceCount;
  // The last one frees the image database and the graphics runtime.
  ZqToolkitShutdown();
  RwDialog::Shutdown();
}

void QvApp::RootWidgetCallback(ZqNotifyCode code, ZqWidget*, void* data, void* context) {
  // Init registered this object as the context.
  QvApp* app = static_cast<QvApp*>(context);
  switch (code) {
    case kZqNotifyLayerRemoved:
      app->OnModalLayerEnded();
      break;
    case kZqNotifyWindowClosed:
      app->OnHostWindowClosing();
      break;
    case kZqNotifyRootWidgetDetached:
      app->CloseAuxWindows();
      app->DetachRootWidget();
      break;
    case kZqNotifyResizeEnd:
      app->OnResizeEnded();
      break;
    case kZqNotifyRootResized:
      // The first byte of data is the flag, and no data counts as false.
      app->OnRootWindowResized(data != nullptr && *static_cast<const uint8_t*>(data) != 0);
      break;
    case kZqNotifyResizeStart:
      app->OnResizeStarted();
      break;
    default:
      break;
  }
}

// Closes the windows but keeps the entries and their controllers. DeleteAuxControllers frees those
// later, when the windows are gone.
void QvApp::CloseAuxWindows() {
  for (auto* node = auxWindows_.First(); node != nullptr; node = auxWindows_.Next(node)) {
    if (node->value.window) RwDialog::CloseWindow(node->value.window, true);
    node->value.window = nullptr;
  }
}

void QvApp::DeleteAuxControllers() {
  for (auto* node = auxWindows_.First(); node != nullptr; node = auxWindows_.Next(node)) {
    delete node->value.controller;
    node->value.controller = nullptr;
  }
  auxWindows_.RemoveAll();
}

void QvApp::DetachRootWidget() {
  CloseActiveDialog();
  // After a detach notification root_ is already null, so a later call stops here. The root is let
  // go, not destroyed.
  if (!root_) return;
  {
    std::lock_guard<std::mutex> hold(portLock_);
    port_ = nullptr;
  }
  if (ZqWindowPort* port = root_->GetWindowPort()) port->SetMsgHandler(nullptr, nullptr);
  root_->SetNotifyCallback(nullptr, nullptr);
  root_ = nullptr;
}

void QvApp::Shutdown() {
  // Closed before it is emptied, so that nothing new is let in behind the clearing.
  queueOpen_.store(false, std::memory_order_release);
  queue_.RemoveAll();
  // No answer of a box or picker reaches the app once it is gone.
  RwDialog::CancelForDelegate(static_cast<RwDialog::IMsgBoxCompletionDelegate*>(this));
  RwDialog::CancelForDelegate(static_cast<RwDialog::IFileDlgCompletionDelegate*>(this));
  if (root_) {
    CloseAuxWindows();
    if (!root_->Layers().empty()) root_->PopLayer();
    DetachRootWidget();
  }
  // The child window of mode 1 is not destroyed here.
  if (childWindow_ && windowMode_ != 1) ZqDestroyWindow(childWindow_);
  root_ = nullptr;
  childWindow_ = nullptr;
  if (preferences_) {
    // Modes 4 and 7 save and the child modes do not. Mode 0 saves only for a windowless app whose
    // Init succeeded, so a failed Init writes nothing. This has to be read before windowMode_ and
    // initialised_ are reset below.
    const bool saves = windowMode_ != 0 ? !IsChildWindowMode(windowMode_) : windowless_ && initialised_;
    if (saves) preferences_->Save();
    delete preferences_;
    preferences_ = nullptr;
  }
  delete rootViewController_;
  rootViewController_ = nullptr;
  DeleteAuxControllers();
  // Comes after the controllers are deleted, because the last app to stop frees the graphics
  // runtime.
  StopProcessServices();

  windowMode_ = 0;
  activeDialogController_ = nullptr;
  hostWindow_ = nullptr;
  widgetFactory_ = nullptr;
  dialogModule_ = nullptr;
  opaque_ = nullptr;
  resourceFolder_ = QvString();
  productName_ = QvString();
  internalName_ = QvString();
  queue_.RemoveAll();
  packedVersion_ = 0;
  productCode_ = 0;
  productId_ = 0;
  quitCallback_ = nullptr;
  quitContext_ = nullptr;
  language_ = "eng";
  strings_.Clear();
  initialised_ = false;
}

void QvApp::SetRootViewController(QvViewController* controller) {
  // The app owns the controller. Without this test, setting the same one again would delete it and
  // keep the dead pointer.
  if (controller == rootViewController_) return;
  delete rootViewController_;
  rootViewController_ = controller;
}

void QvApp::SetAuxWindow(uint32_t key, ZqNativeWindow window, QvViewController* controller) {
  AuxWindowDef& def = auxWindows_.GetOrInsert(key);
  // The entry owns its controller: a replaced one is deleted, while the same one may be passed
  // again with a new window.
  if (def.controller != controller) delete def.controller;
  def.window = window;
  def.controller = controller;
}
