// The audio settings: the audio system's start and end, the stream, the
// stored device and tempo, and the preferences written at every close.
#include "standalone/dialogs/audio_settings_dialog_controller.h"

#include <portaudio.h>

#include <string>

#include "app/framework/qv_app.h"
#include "app/framework/qv_zq_dialog.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_text_menu_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "standalone/dialogs/yq_tap_tempo_button.h"

namespace {

// The table holds doubles, so each entry is cut to a whole number before it is compared with the
// stored rate.
bool IsTableRate(int64_t rate) {
  for (double r : QvPortAudio::kTableRates) {
    if (static_cast<int64_t>(r) == rate) return true;
  }
  return false;
}

bool IsTableSize(int64_t size) {
  for (int32_t s : AudioSettingsDialogController::kBufferSizes) {
    if (s == size) return true;
  }
  return false;
}

// This rests on the order of the variant types: those up to kQvVariantUInt64 count as integers.
bool IsInteger(const QvVariant& value) { return value.GetType() <= kQvVariantUInt64; }

// A value of another type counts as missing. WritePreferences stores strings under the rate, size
// and channel keys when no stream is active, and those come back as the caller's default.
int64_t Preference(QvApp* app, const char* key, int64_t missing) {
  QvVariant value;
  app->GetPreference(value, key, QvVariant());
  return IsInteger(value) ? value.ToInt64() : missing;
}

}  // namespace

QvString AudioSettingsDialogController::MakeTitle(QvApp* app) {
  QvString title;
  if (app) app->FormatLocalizedString(title, "dlgtitle.audio_settings", "%s Audio Settings", app->GetProductName().CStr());
  return title;
}

AudioSettingsDialogController::AudioSettingsDialogController(QvApp* app, IAudioSettingsHost* host,
                                                             IMidiInputSystem& midiInputs)
    : QvZqDialogController(app, MakeTitle(app), kPanelXml), host_(host), midi_(midiInputs) {}

AudioSettingsDialogController::~AudioSettingsDialogController() {
  // Our own detach runs while this object is still whole.
  if (GetDialog() && GetDialog()->GetWindowHandle()) Abort();
  // Closing the dialog may already have detached the widgets and cleared attached_. The test keeps
  // the preferences from being written twice.
  if (attached_) DetachDialogWidget();
  // The pool thread writes entries_ and portAudio_, so it must have ended before these members go.
  WaitForAudioSystem();
  if (audioInitialised_ || portAudio_.HasStream()) TerminateAudioSystem();
  midi_.CloseMidiInput();
}

// ---- The audio system ----

int32_t AudioSettingsDialogController::StartAudioSystem(IAudioSettingsDelegate* delegate) {
  delegate_ = delegate;
  // A restart waits for the previous start: both would touch the lists.
  WaitForAudioSystem();
  // Zero stands for no thread in initThread_, which is set only once the pool has really started
  // one.
  uint32_t number = 0;
  if (!QvThreadPool::GetInstance()->StartThread(this, &number)) return kThreadNotStarted;
  initThread_ = number;
  return 0;
}

// Blocks without a time limit until the thread ends. The number is then cleared, so a thread is
// joined once and later calls return 0 at once.
int32_t AudioSettingsDialogController::WaitForAudioSystem() {
  if (initThread_ == 0) return 0;
  const int32_t result = QvThreadPool::GetInstance()->JoinThread(initThread_, -1);
  initThread_ = 0;
  return result;
}

// Polls with a zero timeout. Any result but a timeout counts as ended, and the thread has then
// been joined, so its lists may be read.
bool AudioSettingsDialogController::AudioSystemSettled() {
  if (initThread_ == 0) return true;
  const int32_t result = QvThreadPool::GetInstance()->JoinThread(initThread_, 0);
  if (result == QvThreadPool::kJoinTimeout) return false;
  initThread_ = 0;
  return true;
}

int32_t AudioSettingsDialogController::Run(void*) {
  InitializeAudioSystem();
  return 0;
}

// Runs on the pool thread. The flag and the entries are written before the event is posted, and
// the receiver joins this thread before it reads them. A failed start leaves entries_ as it was.
void AudioSettingsDialogController::InitializeAudioSystem() {
  if (delegate_) delegate_->AudioSystemWillInitialize();
  QvApp* app = GetApp();
  std::string client = app && !app->GetProductName().IsEmpty() ? app->GetProductName().CStr() : "Ironwake";
  const int32_t result = portAudio_.Initialize(client);
  audioInitialised_ = result == 0;
  if (audioInitialised_) entries_ = portAudio_.DeviceEntries();
  if (delegate_) delegate_->AudioSystemDidInitialize();
  // A failed library start is told, so that the user hears why no device
  // is listed.
  PostEvent(kHostEventAudioInitialized, QvVariant(audioInitialised_ ? 0 : kAudioInitFailed));
}

// The stream is closed before the library ends, and the delegate is told before and after. The
// device entries go only when the library reports a clean end.
void AudioSettingsDialogController::TerminateAudioSystem() {
  WaitForAudioSystem();
  if (delegate_) delegate_->AudioSystemWillTerminate();
  StopAndCloseStream();
  audioInitialised_ = false;
  if (portAudio_.Terminate() == 0) entries_.clear();
  if (delegate_) delegate_->AudioSystemDidTerminate();
}

// ---- The stream ----

int32_t AudioSettingsDialogController::OpenAndStartStream(AudioDeviceEntry& entry, int32_t rate, int32_t frames) {
  const int32_t opened = portAudio_.OpenStream(entry, rate, frames);
  // PortAudio's own code, so that the warning can say what went wrong.
  if (opened != 0) return opened < 0 ? opened : -1;
  // The delegate is made ready before the stream starts, because the first callback can arrive
  // before StartStream returns.
  if (delegate_) {
    delegate_->StreamDidOpen();
    delegate_->StartProcessing();
  }
  const int32_t started = portAudio_.StartStream();
  return started == 0 ? 0 : (started < 0 ? started : -1);
}

// Processing stops before the stream does, and the delegate hears of the close before it happens.
// The close is tried even after a failed stop, and either failure gives -1. Without a stream the
// stop is skipped.
int32_t AudioSettingsDialogController::StopAndCloseStream() {
  if (delegate_) delegate_->StopProcessing();
  int32_t failed = portAudio_.HasStream() ? portAudio_.StopStream() : 0;
  if (delegate_) delegate_->StreamWillClose();
  const int32_t closed = portAudio_.CloseStream();
  if (closed != 0) failed = closed;
  return failed != 0 ? -1 : 0;
}

// The pointer leads into entries_ and is good only until that list is filled again or cleared.
AudioDeviceEntry* AudioSettingsDialogController::FindEntry(int32_t deviceIndex) {
  for (AudioDeviceEntry& entry : entries_) {
    if (entry.deviceIndex == deviceIndex) return &entry;
  }
  return nullptr;
}

// The first entry wins when two devices share a name.
AudioDeviceEntry* AudioSettingsDialogController::FindEntry(const std::string& name) {
  for (AudioDeviceEntry& entry : entries_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// ---- Preferences ----

int32_t AudioSettingsDialogController::RestoreAudioPreferences() {
  // Called once the initialisation has posted its event: it is ending.
  WaitForAudioSystem();
  // A running stream is left alone, and the stored tempo is not read again either.
  if (portAudio_.StreamActive()) return 2;
  QvApp* app = GetApp();
  QvVariant name;
  app->GetPreference(name, "DeviceName", QvVariant());
  // A hand-edited rate or size outside the tables would overrun the
  // plug-in's buffers: the defaults take their place.
  int64_t rate = Preference(app, "HWSampleRate", kDefaultRate);
  if (!IsTableRate(rate)) rate = kDefaultRate;
  int64_t size = Preference(app, "HWBufferSize", kDefaultBufferSize);
  if (!IsTableSize(size)) size = kDefaultBufferSize;
  // The channels go into the layout before the stream is opened. A missing value gives channel
  // index 0.
  portAudio_.Layout().inputIndex = static_cast<int32_t>(Preference(app, "InputChannel", 0));
  portAudio_.Layout().outputIndex = static_cast<int32_t>(Preference(app, "OutputChannel", 0));

  int32_t result = -1;
  // The stored name must be a string and match a device listed now. Otherwise the result stays -1
  // and no stream is opened, but the tempo below is still restored.
  AudioDeviceEntry* entry = name.GetType() == kQvVariantString ? FindEntry(name.GetString().CStr()) : nullptr;
  if (entry && !name.GetString().IsEmpty()) {
    result = OpenAndStartStream(*entry, static_cast<int32_t>(rate), static_cast<int32_t>(size));
  }

  QvVariant tempo;
  app->GetPreference(tempo, "HostTempo", QvVariant());
  float bpm = tempo.GetType() == kQvVariantFloat ? tempo.GetFloat()
              : IsInteger(tempo)                 ? static_cast<float>(tempo.ToInt64())
                                                 : kDefaultTempo;
  // Written as a negated range so that a NaN, which fails both comparisons, also takes the
  // default. 20 and 240 are kept, 300 becomes 120.
  if (!(bpm >= 20.0f && bpm <= 240.0f)) bpm = kDefaultTempo;
  QvVariant valid;
  app->GetPreference(valid, "TempoValid", QvVariant());
  // A flag that was never stored counts as valid.
  tempoValid_ = valid.GetType() == kQvVariantBool ? valid.ToBool() : true;
  if (host_) host_->SetHostTempo(bpm, tempoValid_);
  return result;
}

int32_t AudioSettingsDialogController::RestoreMidiPreferences() {
  QvVariant stored;
  GetApp()->GetPreference(stored, "MidiDevices", QvVariant());
  return midi_.RestoreMidiPreferences(stored);
}

void AudioSettingsDialogController::WritePreferences() {
  QvApp* app = GetApp();
  // The values come from the running stream and not from the menus, which may show a choice that
  // could not be opened.
  if (portAudio_.StreamActive()) {
    app->SetPreference("DeviceName", QvVariant::FromCString(portAudio_.DeviceName().c_str()));
    app->SetPreference("HWSampleRate", QvVariant(static_cast<uint32_t>(portAudio_.ActualSampleRate())));
    app->SetPreference("HWBufferSize", QvVariant(static_cast<uint32_t>(portAudio_.FramesPerBuffer())));
    app->SetPreference("InputChannel", QvVariant(static_cast<uint32_t>(portAudio_.Layout().inputIndex)));
    app->SetPreference("OutputChannel", QvVariant(static_cast<uint32_t>(portAudio_.Layout().outputIndex)));
  } else {
    // All five keys are replaced together, so no rate or channel of an earlier device stays
    // behind.
    for (const char* key : {"DeviceName", "HWSampleRate", "HWBufferSize", "InputChannel", "OutputChannel"}) {
      app->SetPreference(key, QvVariant::FromCString(""));
    }
  }
  QvVariant devices;
  devices.MakeDictionary();
  int32_t n = 0;
  for (const MidiDeviceEntry& entry : midi_.Entries()) {
    if (!entry.open) continue;
    // Only open devices are numbered, so the numbers have no gaps: with the first and third
    // entries open, the names are MidiDeviceName0 and MidiDeviceName1.
    const std::string number = std::to_string(n++);
    devices.Member(("MidiDeviceName" + number).c_str()) = QvVariant::FromCString(entry.name.c_str());
    devices.Member(("MidiDeviceTag" + number).c_str()) = QvVariant(static_cast<uint32_t>(entry.deviceIndex));
  }
  app->SetPreference("MidiDevices", devices);
  app->SetPreference("HostTempo", QvVariant(host_ ? host_->GetHostTempo() : kDefaultTempo));
  app->SetPreference("TempoValid", QvVariant(tempoValid_));
}

// ---- Attach and detach ----

bool AudioSettingsDialogController::AttachDialogWidget(ZqWidget* panel) {
  QvZqDialogController::AttachDialogWidget(panel);
  attached_ = true;
  // While the pool thread still runs, entries_ must not be read. The menus are then filled without
  // devices, and the event posted at its end fills them again.
  listsPending_ = !AudioSystemSettled();
  ZqWidget* root = panel ? panel->GetRoot() : nullptr;
  if (!root) root = panel;
  if (!root) return true;
  // Keys belong to the dialog's shortcuts, never to a control.
  root->SetFlags(kZqFlagFocusable, false, true);
  // The array reference accepts only literals of four characters and their terminator, the length
  // of a widget id.
  auto find = [root](const char (&id)[5]) { return root->FindWidgetById(static_cast<int32_t>(ZqFourCC(id))); };
  // A widget that is absent or of another type leaves a null pointer here, so the code using w_
  // has to test for it.
  w_.latency = dynamic_cast<ZqTextWidget*>(find("ltcy"));
  w_.devices = dynamic_cast<ZqTextMenuWidget*>(find("devs"));
  w_.rates = dynamic_cast<ZqTextMenuWidget*>(find("smpl"));
  w_.sizes = dynamic_cast<ZqTextMenuWidget*>(find("bfsz"));
  w_.inputs = dynamic_cast<ZqTextMenuWidget*>(find("inpt"));
  w_.outputs = dynamic_cast<ZqTextMenuWidget*>(find("otpt"));
  w_.midiDevices = dynamic_cast<ZqTextMenuWidget*>(find("mdvs"));
  w_.tap = dynamic_cast<YqTapTempoButton*>(find("tapt"));
  w_.tempoToggle = find("tmpo");
  w_.midiRescan = find("mfer");
  w_.audioRestart = find("rfer");
  for (ZqTextMenuWidget* menu : {w_.devices, w_.rates, w_.sizes, w_.inputs, w_.outputs, w_.midiDevices}) {
    FillMenu(menu);
  }
  // This must follow the filling, which puts each menu back to its default choice. The open
  // stream's values and the open MIDI device are then shown over those.
  RefreshControls();
  MarkOpenMidiDevice();
  // Wake-ups through the dialog's own window drain the application's queue.
  if (ZqRootWidget* rootWidget = panel->GetRoot()) {
    if (ZqWindowPort* port = rootWidget->GetWindowPort()) port->SetMsgHandler(GetApp(), nullptr);
  }
  return true;
}

void AudioSettingsDialogController::DetachDialogWidget() {
  // A second detach finds attached_ cleared and does not write again.
  if (attached_) WritePreferences();
  attached_ = false;
  // The pointers are dropped before the base lets the panel go, so a later message finds no stale
  // widget.
  w_ = Widgets();
  QvZqDialogController::DetachDialogWidget();
}
