/*
 * Opens the plug-in with its session, editor, audio and MIDI, and takes them down again. Open
 * stops at the first failing step and returns its code; Shutdown checks what exists by then and
 * ends that. Events go into the framework's queue, a wake callback or a dialog's port prompts the
 * UI thread, and HandleUIEvent turns them into boxes or into audio and MIDI restarts. Audio runs
 * through mediator_, while MIDI messages reach the processor through the atomic midiHost_.
 */
#include "standalone/app/plugin_host_app.h"

#include <cstdio>

#include "app/framework/qv_zq_dialog.h"
#include "foundation/qv_file_system.h"
#include "foundation/qv_path.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "standalone/app/host_resources.h"
#include "standalone/editor/host_open_editor.h"
#include "standalone/hosting/midi_mapping_table.h"
#include "standalone/hosting/module_search.h"
#include "standalone/midi/midi_parameter_mapping.h"

namespace {

template <typename T, size_t N>
bool InTable(const T (&table)[N], int32_t value) {
  for (T entry : table) {
    if (static_cast<int32_t>(entry) == value) return true;
  }
  return false;
}

// A stored number as an integer; 0 for anything else.
int32_t StoredInteger(const QvVariant& value) {
  switch (value.GetType()) {
    case kQvVariantString:
    case kQvVariantEmpty:
    case kQvVariantArray:
    case kQvVariantDictionary:
    case kQvVariantBuffer:
      return 0;
    default:
      return value.ToInt32();
  }
}

}  // namespace

PluginHostApp::PluginHostApp(IMidiInputSystem& midiInputs, IPlatformWindowFactory* editorFactory)
    : QvApp(true), midiInputs_(midiInputs), editorFactory_(editorFactory) {}

PluginHostApp::~PluginHostApp() {
  Shutdown();
}

KtrVSTHost* PluginHostApp::GetHost() {
  if (!host_) host_ = std::make_unique<KtrVSTHost>();
  return host_.get();
}

int32_t PluginHostApp::Open(const HostPluginRequest& request, const QvAppInitParams& params,
                            const HostCallbacks& callbacks) {
  callbacks_ = callbacks;
  // InitApp comes before the module check so that the error texts are loaded when a missing module
  // has to be explained.
  const int32_t initialised = InitApp(params);
  if (initialised < 0) return initialised;
  if (!BundleHasBinary(request.modulePath)) return kModuleMissing;
  KtrVSTHost* host = GetHost();
  if (host == nullptr) return -1;

  double rate = AudioSettingsDialogController::kDefaultRate;
  int32_t blockSize = AudioSettingsDialogController::kDefaultBufferSize;
  ReadAudioPreferences(&rate, &blockSize);
  const std::string version = QvString::FromVersion(GetPackedVersion()).CStr();
  const HostPluginDescriptor descriptor{rate, request.hostTitle + "/" + version, request.modulePath,
                                        request.className, request.vendor};
  const int32_t loaded = host->LoadPlugin(descriptor);
  if (loaded < 0) return loaded;

  BuildSessionPath();
  // The handler posts an event instead of calling back, so the box waits until the queue is
  // handled. It is set before RestoreSession so that a warning from there is caught.
  host->SetWarningHandler([this](const std::string& text) {
    QvVariant payload;
    payload.MakeDictionary();
    payload.Member("msg") = QvVariant::FromCString(text.c_str());
    payload.Member("code") = QvVariant(static_cast<int32_t>(-1));
    PostHostEvent(kHostEventShowWarning, payload);
  });
  host->RestoreSession(sessionPath_.CStr());  // a missing or refused session leaves the defaults
  mediator_.SetSettingsTarget(&host->Processor());

  const int32_t editor = HostOpenEditor(editor_, host->Controller(), &request.parent, editorFactory_);
  if (editor < 0) return editor;

  // The client and both links are in place before the audio system starts, since its
  // initialisation has a thread of its own.
  if (settings_ != nullptr && !mediator_.Running()) {
    mediator_.SetAudioLink(&settings_->GetPortAudio());
    settings_->GetPortAudio().SetClient(&mediator_);
    mediator_.SetProcessLink(&host->Processor());
    settings_->StartAudioSystem(&mediator_);
  }

  // Published before the inputs open: a MIDI message may arrive on its own thread as soon as one
  // does.
  midiHost_.store(host);
  const int32_t enumerated = settings_ != nullptr ? settings_->EnumerateMidiInputs(this) : 0;
  if (enumerated < 0) return enumerated;
  const int32_t restored = settings_ != nullptr ? settings_->RestoreMidiPreferences() : 0;
  return restored < 0 ? 0 : restored;
}

int32_t PluginHostApp::InitApp(const QvAppInitParams& params) {
  QvApp::Init(params);
  if (settings_ == nullptr) settings_ = new AudioSettingsDialogController(this, this, midiInputs_);
  if (about_ == nullptr) about_ = new AboutDialogController(this);

  QvString file;
  file.Format("appErrorStrings_%s.json", GetLanguage().CStr());
  errorStringsPath_ = QvPath::Combine(QvPath::Combine(GetResourceFolder(), "strings"), file);
  errorStringsLoaded_ = errorStrings_.Load(errorStringsPath_) >= 0;
  if (!errorStringsLoaded_) return kNoErrorStrings;

  LoadResourceFolder(GetResourceFolder());
  delete factory_;
  factory_ = new PluginHostAppWidgetFactory(QvPath::Combine(GetResourceFolder(), "zqscripts"));
  SetWidgetFactory(factory_);
  return 0;
}

void PluginHostApp::CloseEditor() {
  // The controller's end takes the view off its frame first, then the
  // window goes.
  editor_.reset();
}

void PluginHostApp::DeleteHost() {
  if (!host_) return;
  host_->UnloadPlugin();
  host_.reset();
}

// Audio and MIDI are stopped first because their threads use the host's processor, which goes with
// DeleteHost. Owned pointers are tested and cleared, which lets the destructor call this again
// after Destroy has.
void PluginHostApp::Shutdown() {
  if (settings_ != nullptr) {
    settings_->TerminateAudioSystem();
    settings_->CloseMidiInput();
  }
  midiHost_.store(nullptr);
  mediator_.StopProcessing();
  CloseEditor();
  if (!mediator_.Running()) {
    if (settings_ != nullptr) settings_->GetPortAudio().SetClient(nullptr);
    mediator_.SetAudioLink(nullptr);
    mediator_.SetProcessLink(nullptr);
    mediator_.SetSettingsTarget(nullptr);
  }
  // A start that failed before the plug-in was loaded has no component and an empty path, and
  // leaves the stored session as it is.
  if (host_ && host_->Component() != nullptr && !sessionPath_.IsEmpty()) {
    host_->SaveSession(sessionPath_.CStr());
  }
  DeleteHost();
  CloseActiveDialog();
  delete settings_;
  settings_ = nullptr;
  delete about_;
  about_ = nullptr;
  SetWidgetFactory(nullptr);
  delete factory_;
  factory_ = nullptr;
  if (IsInitialised()) QvApp::Shutdown();
}

// On failure sessionPath_ stays as it was, empty on a first start, and Shutdown then saves
// nothing. The folder is made here so that it exists when the session is written: for
// /a/b/c.session, /a/b.
void PluginHostApp::BuildSessionPath() {
  QvString path;
  if (KtrSessionPath(GetProductName().CStr(), path) != kQvFileSuccess) return;
  sessionPath_ = path;
  const std::string text = path.CStr();
  const size_t slash = text.rfind('/');
  if (slash != std::string::npos) QvFileSystem::CreateDirectoryTree(QvString(text.substr(0, slash).c_str()));
}

// A stored text counts as 0 through StoredInteger, and a number is taken only if its table holds
// it. Either pointer may be null to skip that value.
void PluginHostApp::ReadAudioPreferences(double* sampleRate, int32_t* blockSize) {
  QvVariant rate;
  QvVariant size;
  GetPreference(rate, "HWSampleRate", QvVariant());
  GetPreference(size, "HWBufferSize", QvVariant());
  const int32_t storedRate = StoredInteger(rate);
  const int32_t storedSize = StoredInteger(size);
  if (sampleRate != nullptr) {
    *sampleRate = InTable(QvPortAudio::kTableRates, storedRate) ? storedRate
                                                                : AudioSettingsDialogController::kDefaultRate;
  }
  if (blockSize != nullptr) {
    *blockSize = InTable(AudioSettingsDialogController::kBufferSizes, storedSize)
                     ? storedSize
                     : AudioSettingsDialogController::kDefaultBufferSize;
  }
}

void PluginHostApp::Wake(int32_t code) const {
  if (callbacks_.wake) callbacks_.wake(code);
}

// A closed or refusing queue drops the event without a wake. Posting comes before the wake, so the
// UI thread finds the event when it looks.
void PluginHostApp::PostHostEvent(uint32_t code, const QvVariant& payload) {
  if (!IsQueueOpen() || !GetQueue().Post(QvUIEvent(code, payload))) return;
  Wake(kWakeDrainQueue);
}

// An event from an open dialog wakes the UI thread through that dialog's window port; without one,
// the program's wake callback is used. False means that nothing was queued and no wake was sent.
bool PluginHostApp::PostEvent(const QvUIEvent& event, QvZqDialogController* source) {
  if (!IsQueueOpen() || !GetQueue().Post(event)) return false;
  ZqWindowPort* port = nullptr;
  if (source != nullptr && source->GetDialog() != nullptr &&
      source->GetDialog()->GetRootWidget() != nullptr) {
    port = source->GetDialog()->GetRootWidget()->GetWindowPort();
  }
  if (port != nullptr) {
    port->PostToHandler(kWakeCode, 0);
  } else {
    Wake(kWakeDrainQueue);
  }
  return true;
}

bool PluginHostApp::HandleUIEvent(const QvUIEvent& event) {
  switch (event.code) {
    case kHostEventAudioInitialized: {
      const int32_t result = event.payload.ToInt32();
      if (result >= 0) {
        // The question is asked only when no settings dialog is open and the stored preferences
        // fail to restore. Its handler number comes back to HostProgram, which opens the settings
        // on Yes.
        if (settings_ != nullptr && settings_->GetDialog() == nullptr &&
            settings_->RestoreAudioPreferences() < 0) {
          QvVariant payload;
          payload.MakeDictionary();
          payload.Member("msg") = QvVariant::FromCString(kNoDeviceQuestion);
          payload.Member("handler") = QvVariant(kQuestionOpensSettings);
          PostHostEvent(kHostEventAskQuestion, payload);
        }
      } else if (result == AudioSettingsDialogController::kAudioInitFailed) {
        QvVariant payload;
        payload.MakeDictionary();
        payload.Member("msg") = QvVariant::FromCString(kAudioInitFailedText);
        payload.Member("code") = QvVariant(result);
        PostHostEvent(kHostEventShowWarning, payload);
      }
      break;
    }
    case kHostEventShowWarning:
    case kHostEventAskQuestion: {
      const char* key = event.code == kHostEventShowWarning ? "code" : "handler";
      const QvVariant& message = event.payload.MemberConst("msg");
      const QvVariant& number = event.payload.MemberConst(key);
      // An event that lacks a member is dropped but counts as handled, so the base class does not
      // see it.
      if (message.GetType() == kQvVariantEmpty || number.GetType() == kQvVariantEmpty) {
        std::fprintf(stderr, "UI event %u without its \"msg\" or \"%s\": dropped\n", event.code, key);
        return true;
      }
      const auto& callback = event.code == kHostEventShowWarning ? callbacks_.warning : callbacks_.question;
      if (callback) callback(message.ToString().CStr(), number.ToInt32());
      return true;
    }
    case kHostEventRestartAudio:
      if (settings_ != nullptr) {
        settings_->TerminateAudioSystem();
        settings_->StartAudioSystem(&mediator_);
      }
      break;
    case kHostEventRescanMidi:
      if (settings_ != nullptr) {
        settings_->CloseMidiInput();
        settings_->EnumerateMidiInputs(this);
      }
      break;
    default:
      break;
  }
  // Events that leave the switch by a break also reach the framework; the two box events have
  // returned before this.
  return QvApp::HandleUIEvent(event);
}

void PluginHostApp::SetHostTempo(float bpm, bool valid) {
  tempo_ = bpm;
  tempoValid_ = valid;
  GetHost()->Processor().SetTempo(bpm, valid);
}

// Sends the tempo kept by SetHostTempo again with the new flag: after SetHostTempo(120, true), a
// call with false passes 120 and false to the processor.
void PluginHostApp::SetHostTempoValid(bool valid) {
  tempoValid_ = valid;
  GetHost()->Processor().SetTempo(tempo_, valid);
}

float PluginHostApp::GetHostTempo() const {
  return host_ ? tempo_ : AudioSettingsDialogController::kDefaultTempo;
}

void PluginHostApp::HandleMidiMessage(const uint8_t message[3]) {
  // Loaded once, so the test and the use see the same pointer. After Shutdown it is null and no
  // processor is passed.
  KtrVSTHost* host = midiHost_.load();
  MapMidiToParameter(message, ProgramMidiMapping(), host != nullptr ? &host->Processor() : nullptr);
}

bool PluginHostApp::OpenAudioSettings() {
  // False when the dialog is already open, so HostProgram moves the focus only to a newly shown
  // one.
  if (settings_ == nullptr || settings_->GetDialog() != nullptr) return false;
  return settings_->Show(nullptr);
}

bool PluginHostApp::OpenAbout() {
  if (about_ == nullptr || about_->GetDialog() != nullptr) return false;
  return about_->Show(nullptr);
}

QvString PluginHostApp::GetErrorText(int32_t code) const {
  char key[16];
  // The table is keyed by decimal text, such as "-103". The longest, "-2147483648", takes 12 bytes
  // with its terminator, so 16 are enough.
  std::snprintf(key, sizeof key, "%d", code);
  return errorStrings_.GetString(key, "Unknown Error.");
}
