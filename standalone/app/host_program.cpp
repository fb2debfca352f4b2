/*
 * Runs the standalone program on the UI thread, from its first window to its exit status. Run
 * starts the toolkit, creates the main window, registers three loop sources, opens the plug-in and
 * turns the loop until Destroy or a quit request ends it. Other threads come in through
 * HostWakeCallback, whose codes wait under wakeLock_ for DrainWakeCodes. Commands, wake codes and
 * the failed start's box meet in Destroy, which acts once; failed_ and destroyed_ hold back late
 * warnings and questions.
 */
#include "standalone/app/host_program.h"

#include <cstdio>
#include <cstdlib>

#include "app/dialogs/dialog_window.h"
#include "app/framework/qv_zq_dialog.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "platform/vst3/plug_view.h"
#include "standalone/app/host_resources.h"
#include "standalone/audio/audio_stream_watch.h"
#include "standalone/editor/platform_window_factory.h"
#include "standalone/hosting/module_search.h"

namespace {

// The open dialogs and boxes: their ports share the main window's X
// connection, whose descriptor the main window's source watches; they are
// stepped on every turn and looked at every few milliseconds for their
// paints and timers.
class DialogSource : public RunLoopSource {
 public:
  static constexpr uint32_t kStepMs = 10;
  std::vector<int> GetFds() const override { return {}; }
  // With no dialog open the source asks for no timeout, so it does not wake an idle loop.
  uint32_t GetTimeoutMs() const override { return QvDlgOpenCount() > 0 ? kStepMs : kNoTimeout; }
  void Dispatch() override { QvDlgStepAll(); }
};

DialogSource& Dialogs() {
  static DialogSource source;
  return source;
}

}  // namespace

// The record, options, application and loop are kept by reference and must outlive this object.
// The timer is only set up here; Run starts it once the plug-in is open.
HostProgram::HostProgram(const KtrStandaloneRecord& record, const QvModuleRecord* module,
                         const StandaloneOptions& options, PluginHostApp& app, UIRunLoop& loop)
    : record_(record),
      module_(module),
      options_(options),
      app_(app),
      loop_(loop),
      timer_(kTimerId, kTimerPeriodMs, [this](int32_t id) { HostTimerProc(id); }) {
  loop_.SetWakeCallback([this] { DrainWakeCodes(); });
}

// The wake callback and a box still open both point to this object, so both are detached before it
// goes.
HostProgram::~HostProgram() {
  loop_.SetWakeCallback(nullptr);
  RwDialog::CancelForDelegate(static_cast<RwDialog::IMsgBoxCompletionDelegate*>(this));
}

void HostProgram::HostWakeCallback(int32_t code) {
  {
    std::lock_guard<std::mutex> hold(wakeLock_);
    wakeCodes_.push_back(code);
  }
  loop_.Wake();
}

// The codes are swapped out under the lock and handled without it: handling one can post a UI
// event, which comes back through HostWakeCallback and would deadlock on a wakeLock_ still held.
void HostProgram::DrainWakeCodes() {
  std::deque<int32_t> codes;
  {
    std::lock_guard<std::mutex> hold(wakeLock_);
    codes.swap(wakeCodes_);
  }
  for (int32_t code : codes) HandleWakeCode(code);
}

void HostProgram::HandleWakeCode(int32_t code) {
  if (code == PluginHostApp::kWakeDrainQueue) {
    if (!destroyed_) app_.ProcessUIEvents();
  } else if (code == PluginHostApp::kWakeDestroy) {
    // The framework's quit callback arrives here as a queued code, so the shutdown runs from the
    // loop and not inside that callback.
    Destroy(failed_ ? 1 : 0);
  }
}

void HostProgram::HostTimerProc(int32_t id) {
  // A tick that comes after Destroy must not reach GetHost, which would make a new host object.
  if (id != kTimerId || destroyed_) return;
  KtrVSTHost* host = app_.GetHost();
  if (host == nullptr) return;
  host->DrainUIEvents();
  if (AudioSettingsDialogController* settings = app_.GetSettings()) {
    CheckAudioStream(settings->GetPortAudio(), &app_.GetMediator(),
                     [this](const char* message, int code) { HostShowWarning(message, code); });
  }
}

void HostProgram::HandleCommand(int32_t command) {
  switch (command) {
    case HostMainWindow::kCommandQuit:
      Destroy(failed_ ? 1 : 0);
      break;
    case HostMainWindow::kCommandPreferences:
      if (app_.OpenAudioSettings()) FocusSettings();
      break;
    case HostMainWindow::kCommandAbout:
      app_.OpenAbout();
      break;
    default:
      break;
  }
}

void HostProgram::Destroy(int exitStatus) {
  if (destroyed_) return;
  // Set before the shutdown, so that a call made while it runs returns at once and the first exit
  // status stands.
  destroyed_ = true;
  exitStatus_ = exitStatus;
  timer_.Stop();
  app_.Shutdown();
  loop_.Quit();
}

std::string HostProgram::ModuleMissingText(const std::string& modulePath) const {
  return std::string(record_.title) + " was unable to find the required VST3 plugin. Please download " +
         record_.title + " again from " + kDownloadAddress + " and install it.\n\n" + modulePath + ": " +
         app_.GetErrorText(PluginHostApp::kModuleMissing).CStr() + " [code " +
         std::to_string(PluginHostApp::kModuleMissing) + "]";
}

std::string HostProgram::FailedStartText(int32_t code) const {
  std::string reason;
  // Open also returns -1 when it has no host, so the code alone does not prove that the strings
  // are missing. When they are, their path is shown instead.
  if (code == PluginHostApp::kNoErrorStrings && !app_.ErrorStringsLoaded()) {
    reason = std::string("The program's error texts cannot be read from ") +
             app_.GetErrorStringsPath().CStr() + ".";
  } else {
    reason = app_.GetErrorText(code).CStr();
  }
  // HasHost is asked first because GetHost creates a host when there is none.
  if (app_.HasHost() && !app_.GetHost()->LoadError().empty())
    reason += " (" + app_.GetHost()->LoadError() + ")";
  return std::string(record_.title) + " could not start.\n\n" + reason + " [code " + std::to_string(code) +
         "]";
}

void HostProgram::ShowBox(BoxId id, const std::string& text, int32_t icon, int32_t buttons,
                          const char* caption, intptr_t context) {
  RwDialog::MsgBoxParams params;
  params.owner = nullptr;
  params.caption = caption;
  params.text = text.c_str();
  params.icon = icon;
  params.buttons = buttons;
  RwDialog::ShowMessageBoxAsync(&params, id, this, reinterpret_cast<void*>(context));
}

void HostProgram::HostShowWarning(const std::string& text, int32_t) {
  // A failed start's box stays the only one: another would replace it.
  if (failed_ || destroyed_) return;
  ShowBox(kBoxWarning, text, RwDialog::kWarning, RwDialog::kOk, record_.title, 0);
}

void HostProgram::HostAskQuestion(const std::string& text, int32_t handler) {
  if (failed_ || destroyed_) return;
  ShowBox(kBoxQuestion, text, RwDialog::kQuestion, RwDialog::kYesNo, record_.title, handler);
}

// The context is the question's handler number, cast to a pointer by ShowBox.
// kQuestionOpensSettings is 0, so a null context is a real handler, and the box id tells a
// question from the other boxes.
void HostProgram::MsgBoxCompleted(int32_t dlgID, int32_t result, bool, void* context) {
  if (dlgID == kBoxFailedStart) {
    Destroy(1);
  } else if (dlgID == kBoxQuestion && result == RwDialog::kResultYes &&
             reinterpret_cast<intptr_t>(context) == PluginHostApp::kQuestionOpensSettings) {
    if (app_.OpenAudioSettings()) FocusSettings();
  }
}

void HostProgram::FocusSettings() {
  // The dialog takes the keys, its own Alt+Return among them, also when
  // the editor had them: the main window hears none while it is open.
  AudioSettingsDialogController* settings = app_.GetSettings();
  ZqWindowPortX11* port = window_ ? window_->GetPort() : nullptr;
  Display* display = port != nullptr ? port->GetDisplay() : nullptr;
  if (settings == nullptr || settings->GetDialog() == nullptr || display == nullptr) return;
  const auto dialog =
      static_cast<Window>(reinterpret_cast<uintptr_t>(settings->GetDialog()->GetWindowHandle()));
  XWindowAttributes attributes{};
  // X answers a focus request for a window that is not viewable with a BadMatch error, so an
  // unmapped dialog is left alone.
  if (dialog == 0 || XGetWindowAttributes(display, dialog, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return;
  }
  XSetInputFocus(display, dialog, RevertToParent, CurrentTime);
  XFlush(display);
}

void HostProgram::CentreMainWindow() {
  // The view may resize itself while it is attached, after its window was
  // centred for the size it gave first.
  ZqWindowPortX11* port = window_ ? window_->GetPort() : nullptr;
  Display* display = port != nullptr ? port->GetDisplay() : nullptr;
  if (display == nullptr) return;
  // The editor's requests go through another display connection. The sync has the server handle
  // them before the size is read on this one.
  if (EditorDisplay* editor = PlatformWindowFactory::Get().Display()) XSync(editor->Get(), False);
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (XGetGeometry(display, port->GetXWindow(), &root, &x, &y, &width, &height, &border, &depth) == 0) return;
  const int screen = DefaultScreen(display);
  // The casts to int let a window larger than the screen get a negative position. On 1920 x 1080,
  // a 1200 x 800 window goes to 360, 140; a width of 2000 gives x = -40.
  XMoveWindow(display, port->GetXWindow(), (DisplayWidth(display, screen) - static_cast<int>(width)) / 2,
              (DisplayHeight(display, screen) - static_cast<int>(height)) / 2);
  XFlush(display);
}

int32_t HostProgram::HostFindAndOpenPlugin() {
  const char* home = std::getenv("HOME");
  if (FindVariantModule(record_.module, options_.vst3Path, home, modulePath_) != 0) {
    // Open tells the missing module by its first place.
    modulePath_ = ModuleSearchOrder(record_.module, options_.vst3Path, home).front();
  }
  QvAppInitParams params;
  params.windowMode = QvApp::kWindowlessMode;
  params.moduleHandle = module_;
  params.resourceFolder = HostGetResourceFolder();
  params.company = kCompany;
  params.dialogModule = module_;
  params.quitCallback = [](void* self) {
    static_cast<HostProgram*>(self)->HostWakeCallback(PluginHostApp::kWakeDestroy);
  };
  params.quitContext = this;
  params.window = reinterpret_cast<ZqNativeWindow>(static_cast<uintptr_t>(window_->GetXWindow()));
  params.productId = record_.productId;

  HostPluginRequest request;
  request.modulePath = modulePath_;
  request.className = record_.className;
  request.vendor = kKtrVendor;
  request.hostTitle = record_.title;
  request.parent = {Steinberg::kPlatformTypeX11EmbedWindowID, params.window, HostMainWindow::kStripHeight};
  HostCallbacks callbacks;
  callbacks.wake = [this](int32_t code) { HostWakeCallback(code); };
  callbacks.warning = [this](const std::string& text, int32_t code) { HostShowWarning(text, code); };
  callbacks.question = [this](const std::string& text, int32_t handler) { HostAskQuestion(text, handler); };

  int32_t result = app_.Open(request, params, callbacks);
  // A missing MIDI input is reported but does not fail the start: Open looks for MIDI last, after
  // the plug-in, its editor and the audio, so the program goes on with 0.
  if (result == -9404 || result == -9403) {
    ShowBox(kBoxInformation, kMidiNotFound, RwDialog::kInformation, RwDialog::kOk, "Warning", 0);
    result = 0;
  }
  if (result >= 0) CentreMainWindow();
  if (result < 0) {
    std::fprintf(stderr, "%s: the start failed (%d)\n", record_.program, result);
    const std::string text =
        result == PluginHostApp::kModuleMissing ? ModuleMissingText(modulePath_) : FailedStartText(result);
    // Set before the box is shown: from here warnings and questions are held back, and quitting by
    // a command also gives status 1.
    failed_ = true;
    ShowBox(kBoxFailedStart, text, RwDialog::kWarning, RwDialog::kOk, record_.title, 0);
  }
  return result;
}

int HostProgram::Run() {
  // Before any thread starts: they inherit the blocked quit signals.
  if (!loop_.WatchQuitSignals())
    std::fprintf(stderr, "%s: SIGTERM and SIGINT are not watched\n", record_.program);
  ZqToolkitInit(QvApp::ToolkitOptionsForMode(4));
  window_ = std::make_unique<HostMainWindow>([this](int32_t command) { HandleCommand(command); });
  if (!window_->Create(record_.title)) {
    std::fprintf(stderr, "%s: no X server answers at DISPLAY=\"%s\"\n", record_.program,
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    window_.reset();
    ZqToolkitShutdown();
    return 1;
  }
  loop_.AddSource(window_.get());
  loop_.AddSource(&Dialogs());
  loop_.AddSource(&timer_);
  // A failed start still enters the loop below, since its box needs the loop to be drawn and
  // answered. The timer then stays off; a timer that fails to start is only reported.
  if (HostFindAndOpenPlugin() >= 0 && !timer_.Start()) {
    std::fprintf(stderr, "%s: the UI timer does not start\n", record_.program);
  }
  while (!destroyed_ && !loop_.QuitRequested()) loop_.RunOnce(-1);
  // Does nothing if a command or a box has already ended the program. After a quit signal only the
  // loop has stopped, and this call does the shutdown.
  Destroy(failed_ ? 1 : exitStatus_);
  loop_.RemoveSource(&timer_);
  loop_.RemoveSource(&Dialogs());
  loop_.RemoveSource(window_.get());
  // The dialogs go before the window, whose X connection they share.
  QvDlgDestroyAll();
  window_.reset();
  ZqToolkitShutdown();
  return exitStatus_;
}
