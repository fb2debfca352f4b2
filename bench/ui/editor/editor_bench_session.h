// What the editor benchmarks stand on: the plug-in editor opening the
// product's application as an installed Vorn module does (the built
// resource folder where the machine's data folder keeps it, this program's
// module record, the product's app maker), in a headless parent of the
// host's 1200 x 600, over the view tests' recording editor and bridge.
// The preferences say an update check is not due, as on all but the first
// opening of a day.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/toolkit/core/zq_window_port.h"
#include "ui/testing/k47_recording_bridge.h"
#include "ui/testing/k47_recording_editor.h"
#include "ui/testing/k47_rig_folders.h"

class ZqWindowPortHeadless;

class EditorBenchSession {
 public:
  // The host's run-loop timer that serves the editor (a host may serve
  // less often than the 10 ms the VST3 view asks for).
  static constexpr uint32_t kServeIntervalMs = 20;

  EditorBenchSession();
  EditorBenchSession(const EditorBenchSession&) = delete;
  EditorBenchSession& operator=(const EditorBenchSession&) = delete;
  ~EditorBenchSession();

  bool IsReady() const { return parent_ != nullptr; }
  // The editor's Open in the parent (window mode 5); false when the
  // application did not come up.
  bool Open();
  // The application shut down and deleted with its window.
  void Close() { editor_->CloseWindow(); }
  // One loop step of the editor's window: posted events, due timers, one
  // paint. Null port: nothing.
  void Step();
  // The clock on by one serving interval, then a step, as the host's timer
  // does.
  void Serve(uint32_t intervalMs = kServeIntervalMs);
  ZqWindowPortHeadless* Port() const;
  K47RecordingEditor& Editor() { return *editor_; }
  K47RecordingBridge& Bridge() { return *bridge_; }

 private:
  K47RigFolders folders_;
  ZqNativeWindow parent_ = nullptr;
  K47RecordingBridge* bridge_ = nullptr;  // the editor owns it
  std::unique_ptr<K47RecordingEditor> editor_;
};
