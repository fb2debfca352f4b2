// The standalone program's start, loop and end: the hidden main window,
// the plug-in found and opened through the application object, the 20 ms
// UI timer (524), the wake codes other threads queue (1 drains the UI
// queue, 2 ends the program), the boxes the application asks for, and the
// one way out (Quit, Ctrl+Q, the window's close button, SIGTERM, SIGINT, a
// failed start's box): timer stopped, application shut down, loop ended.
//
// Threads: the UI thread, except HostWakeCallback.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "app/dialogs/rw_dialog.h"
#include "standalone/app/host_main_window.h"
#include "standalone/app/plugin_host_app.h"
#include "standalone/app/standalone_options.h"
#include "standalone/app/standalone_record.h"
#include "standalone/runloop/timer_fd_source.h"
#include "standalone/runloop/ui_run_loop.h"

class HostProgram : private RwDialog::IMsgBoxCompletionDelegate {
 public:
  static constexpr int32_t kTimerId = 524;
  static constexpr uint32_t kTimerPeriodMs = 20;
  static constexpr char kCompany[] = "Vantrel";
  static constexpr char kDownloadAddress[] = "https://downloads.vantrel.example/ironwake/";
  static constexpr char kMidiNotFound[] = "MIDI input device not found";

  // module: the program's record for the framework (its product name,
  // version and dialog frames).
  HostProgram(const KtrStandaloneRecord& record, const QvModuleRecord* module,
              const StandaloneOptions& options, PluginHostApp& app, UIRunLoop& loop);
  ~HostProgram() override;

  // The whole program: its exit status (0 a normal quit, 1 a failed start).
  int Run();

  // Any thread: the code is queued for the UI thread, which is woken.
  void HostWakeCallback(int32_t code);
  // UI thread: 1 drains the application's UI queue, 2 ends the program,
  // anything else does nothing.
  void HandleWakeCode(int32_t code);
  // The UI timer: the processor's changes and the edits to the edit
  // controller, the audio stream's health; any other id does nothing.
  void HostTimerProc(int32_t id);
  void HandleCommand(int32_t command);
  // Timer stopped, application shut down, loop ended; once.
  void Destroy(int exitStatus);
  bool Destroyed() const { return destroyed_; }

  // The texts of a failed start's box.
  std::string ModuleMissingText(const std::string& modulePath) const;
  std::string FailedStartText(int32_t code) const;

 private:
  enum BoxId : int32_t { kBoxWarning = 1, kBoxQuestion = 2, kBoxFailedStart = 3, kBoxInformation = 4 };

  int32_t HostFindAndOpenPlugin();
  void ShowBox(BoxId id, const std::string& text, int32_t icon, int32_t buttons, const char* caption,
               intptr_t context);
  void HostShowWarning(const std::string& text, int32_t code);
  void HostAskQuestion(const std::string& text, int32_t handler);
  void DrainWakeCodes();
  void FocusSettings();
  void CentreMainWindow();
  void MsgBoxCompleted(int32_t dlgID, int32_t result, bool checked, void* context) override;

  const KtrStandaloneRecord& record_;
  const QvModuleRecord* module_;
  const StandaloneOptions& options_;
  PluginHostApp& app_;
  UIRunLoop& loop_;
  std::unique_ptr<HostMainWindow> window_;
  TimerFdSource timer_;
  std::mutex wakeLock_;
  std::deque<int32_t> wakeCodes_;
  std::string modulePath_;
  bool failed_ = false;
  bool destroyed_ = false;
  int exitStatus_ = 0;
};
