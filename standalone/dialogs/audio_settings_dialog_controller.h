// AudioSettingsDialogController: the standalone's skinned audio settings
// ("dlg_audio_settings.xml"). It owns the audio device layer and the MIDI
// inputs: it starts the audio library on a pool thread, lists devices,
// rates, buffer sizes and channels, reopens the stream on every choice and
// shows its latency, passes the tap-tempo button's tempo and the tempo
// toggle to the host, and keeps it all as preferences.
#pragma once

#include <cstdint>
#include <vector>

#include "app/framework/qv_zq_dialog_controller.h"
#include "foundation/qv_thread_pool.h"
#include "standalone/audio/qv_port_audio.h"
#include "standalone/dialogs/audio_settings_host.h"
#include "standalone/midi/midi_input_choice.h"

class YqTapTempoButton;
class ZqTextMenuWidget;
class ZqTextWidget;

class AudioSettingsDialogController : public QvZqDialogController, private QvThreadPool::IThreadEntry {
 public:
  static constexpr const char* kPanelXml = "dlg_audio_settings.xml";
  static constexpr int32_t kBufferSizes[] = {16, 32, 48, 64, 96, 128, 160, 256, 512, 1024};
  static constexpr int32_t kDefaultRate = 48000;
  static constexpr int32_t kDefaultBufferSize = 128;
  static constexpr float kDefaultTempo = 120.0f;
  static constexpr int32_t kNoTag = -1;
  static constexpr int32_t kAudioInitFailed = -1000;
  static constexpr int32_t kThreadNotStarted = -102;

  // midiInputs: the system's MIDI inputs (tests pass a fake).
  AudioSettingsDialogController(QvApp* app, IAudioSettingsHost* host,
                                IMidiInputSystem& midiInputs = SystemMidiInputs());
  ~AudioSettingsDialogController() override;

  // ---- For the application object ----

  // 0, or -102 when the pool thread does not start.
  int32_t StartAudioSystem(IAudioSettingsDelegate* delegate);
  void TerminateAudioSystem();
  // 2 a stream runs; the stored device's open result; -1 no stored device
  // present. Also restores the host tempo and its valid flag.
  int32_t RestoreAudioPreferences();
  int32_t EnumerateMidiInputs(IMidiEventDelegate* delegate) { return midi_.EnumerateMidiInputs(delegate); }
  void CloseMidiInput() { midi_.CloseMidiInput(); }
  int32_t RestoreMidiPreferences();
  // Waits for the initialisation thread; its result, 0 when none runs.
  int32_t WaitForAudioSystem();
  // False while the initialisation thread may still be writing the lists.
  bool AudioSystemSettled();

  // ---- The dialog ----

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  void HandleUIEvent(const QvUIEvent& event) override;
  bool AttachDialogWidget(ZqWidget* panel) override;
  void DetachDialogWidget() override;

  QvPortAudio& GetPortAudio() { return portAudio_; }
  const std::vector<AudioDeviceEntry>& GetDeviceEntries() const { return entries_; }
  MidiInputChoice& GetMidiInputs() { return midi_; }
  bool IsAttached() const { return attached_; }
  bool IsTempoValid() const { return tempoValid_; }

 private:
  struct Widgets {
    ZqTextWidget* latency = nullptr;
    ZqTextMenuWidget* devices = nullptr;
    ZqTextMenuWidget* rates = nullptr;
    ZqTextMenuWidget* sizes = nullptr;
    ZqTextMenuWidget* inputs = nullptr;
    ZqTextMenuWidget* outputs = nullptr;
    ZqTextMenuWidget* midiDevices = nullptr;
    YqTapTempoButton* tap = nullptr;
    ZqWidget* tempoToggle = nullptr;
    ZqWidget* midiRescan = nullptr;
    ZqWidget* audioRestart = nullptr;
  };

  static QvString MakeTitle(QvApp* app);

  // Pool thread.
  int32_t Run(void* argument) override;
  void InitializeAudioSystem();

  int32_t OpenAndStartStream(AudioDeviceEntry& entry, int32_t rate, int32_t frames);
  int32_t StopAndCloseStream();
  AudioDeviceEntry* FindEntry(int32_t deviceIndex);
  AudioDeviceEntry* FindEntry(const std::string& name);

  // Menus (audio_settings_menus.cpp).
  void FillMenu(ZqTextMenuWidget* menu);
  void SelectDevice(const AudioDeviceEntry* entry);
  void RefreshControls();
  void UpdateLatencyText();
  void ShowDeviceMenus(bool show);
  void MarkOpenMidiDevice();
  void DismissPopups();

  // Choices (audio_settings_messages.cpp).
  void OnDeviceSelected();
  void OnSampleRateSelected();
  void OnBufferSizeSelected();
  void OnTempoToggled();
  void PostEvent(uint32_t code, const QvVariant& payload);
  void PostError(const char* message, int32_t code);

  void WritePreferences();

  IAudioSettingsHost* host_;
  bool attached_ = false;
  Widgets w_;
  IAudioSettingsDelegate* delegate_ = nullptr;
  QvPortAudio portAudio_;
  bool audioInitialised_ = false;
  std::vector<AudioDeviceEntry> entries_;
  MidiInputChoice midi_;
  uint32_t initThread_ = 0;
  // Set at an attach during the initialisation: the menus show no devices
  // until its event arrives.
  bool listsPending_ = false;
  bool tempoValid_ = true;
};
