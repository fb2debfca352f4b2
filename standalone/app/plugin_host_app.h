// The standalone's application object: a windowless QvApp that opens, in
// this order, the framework, the dialogs, the resources, the plug-in, its
// session, the editor in the main window, the audio device and the MIDI
// input, and shuts them down in the reverse order. It handles the host-only
// UI events (2 to 8), hears the MIDI input and owns the audio mediator.
//
// Threads: the UI thread, except PostEvent (any thread, the audio
// initialisation thread among them) and HandleMidiMessage (the MIDI input's
// thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/framework/qv_app.h"
#include "foundation/qv_string_table.h"
#include "standalone/audio/audio_plugin_mediator.h"
#include "standalone/dialogs/about_dialog_controller.h"
#include "standalone/dialogs/audio_settings_dialog_controller.h"
#include "standalone/dialogs/audio_settings_host.h"
#include "standalone/dialogs/plugin_host_app_widget_factory.h"
#include "standalone/editor/platform_window_types.h"
#include "standalone/editor/window_controller.h"
#include "standalone/hosting/ktr_vst_host.h"
#include "standalone/midi/midi_controller.h"

// How the application reaches the main window's thread: a wake code (1 the
// UI queue has work, 2 end the program), a warning box and a yes/no
// question whose handler says what Yes does.
struct HostCallbacks {
  std::function<void(int32_t code)> wake;
  std::function<void(const std::string& text, int32_t code)> warning;
  std::function<void(const std::string& text, int32_t handler)> question;
};

// What Open needs of the program beyond the framework's parameters.
struct HostPluginRequest {
  std::string modulePath;  // the bundle
  std::string className;   // "Vorn"
  std::string vendor;      // "Vantrel"
  std::string hostTitle;   // "Ironwake: Vorn"
  PlatformWindowDescriptor parent{};
};

class PluginHostApp : public QvApp, public IMidiEventDelegate, public IAudioSettingsHost {
 public:
  static constexpr int32_t kWakeDrainQueue = 1;
  static constexpr int32_t kWakeDestroy = 2;
  static constexpr int32_t kNoErrorStrings = -1;
  static constexpr int32_t kNoSettingsController = -1196;
  static constexpr int32_t kModuleMissing = -103;
  static constexpr int32_t kQuestionOpensSettings = 0;
  static constexpr char kNoDeviceQuestion[] =
      "There currently isn't an audio device selected. Would you like to select one now?";
  static constexpr char kAudioInitFailedText[] = "Failed to initialize the audio system.";

  // midiInputs: the system's MIDI inputs (tests pass a fake). An editor
  // factory of null is the program's own.
  explicit PluginHostApp(IMidiInputSystem& midiInputs = SystemMidiInputs(),
                         IPlatformWindowFactory* editorFactory = nullptr);
  ~PluginHostApp() override;

  // 0 or a positive result of the MIDI restore; the first failure's code:
  // InitApp's, -103 (no module binary, or no such class), -1, LoadPlugin's
  // and HostOpenEditor's, EnumerateMidiInputs'.
  int32_t Open(const HostPluginRequest& request, const QvAppInitParams& params,
               const HostCallbacks& callbacks);
  // 0; -1 the error strings cannot be read; -1196 no settings controller.
  int32_t InitApp(const QvAppInitParams& params);
  // The reverse of Open; a second call finds nothing left and does nothing.
  void Shutdown() override;
  bool HandleUIEvent(const QvUIEvent& event) override;

  // IAudioSettingsHost
  bool PostEvent(const QvUIEvent& event, QvZqDialogController* source) override;
  void SetHostTempo(float bpm, bool valid) override;
  void SetHostTempoValid(bool valid) override;
  float GetHostTempo() const override;

  // IMidiEventDelegate: control changes and pitch bend to the processor.
  void HandleMidiMessage(const uint8_t message[3]) override;

  // The session file: <application data>/<company>/<product>/<product>.session.
  void BuildSessionPath();
  // The stored rate and block size when they are table values, else 48000
  // and 128.
  void ReadAudioPreferences(double* sampleRate, int32_t* blockSize);

  // Commands of the main window's menu and keys.
  bool OpenAudioSettings();
  bool OpenAbout();

  // The host object, made on first use (UI thread).
  KtrVSTHost* GetHost();
  bool HasHost() const { return host_ != nullptr; }
  // The error text of a code ("Unknown Error." for none).
  QvString GetErrorText(int32_t code) const;
  const QvString& GetSessionPath() const { return sessionPath_; }
  const QvString& GetErrorStringsPath() const { return errorStringsPath_; }
  bool ErrorStringsLoaded() const { return errorStringsLoaded_; }
  AudioSettingsDialogController* GetSettings() const { return settings_; }
  AudioPluginMediator& GetMediator() { return mediator_; }
  const std::shared_ptr<WindowController>& GetEditor() const { return editor_; }

 private:
  void PostHostEvent(uint32_t code, const QvVariant& payload);
  void Wake(int32_t code) const;
  void CloseEditor();
  void DeleteHost();

  AudioPluginMediator mediator_;
  std::shared_ptr<WindowController> editor_;
  QvStringTable errorStrings_;
  AudioSettingsDialogController* settings_ = nullptr;
  AboutDialogController* about_ = nullptr;
  PluginHostAppWidgetFactory* factory_ = nullptr;
  QvString sessionPath_;
  QvString errorStringsPath_;
  bool errorStringsLoaded_ = false;
  HostCallbacks callbacks_;
  IMidiInputSystem& midiInputs_;
  IPlatformWindowFactory* editorFactory_;
  std::unique_ptr<KtrVSTHost> host_;
  // What the MIDI thread reads: set before MIDI opens, cleared after it
  // closed.
  std::atomic<KtrVSTHost*> midiHost_{nullptr};
  float tempo_ = AudioSettingsDialogController::kDefaultTempo;
  bool tempoValid_ = true;
};
