/*
 * Prepares the folders, the preferences file and a headless parent window, then opens and steps
 * the editor inside them. The constructor returns at the first failure, and as the parent window
 * is made last, a non-null parent_ means that every earlier step worked; IsReady and Open rest on
 * that. Step and Serve reach the window through Port, which looks it up afresh on each call, so
 * they run nothing while no application is open.
 */
#include "bench/ui/editor/editor_bench_session.h"

#include <filesystem>
#include <fstream>

#include "app/utilities/module_record.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

namespace {

constexpr int32_t kEmbedWindowKind = 5;
// Far in the future: no update check starts while the benchmarks run.
constexpr const char* kNoCheckDue = "{\"NextUpdateCheckTime\": 2000000000}";

}  // namespace

EditorBenchSession::EditorBenchSession() {
  auto bridge = std::make_unique<K47RecordingBridge>();
  // Taken before the move, which empties the local pointer; it stays valid for as long as editor_
  // lives.
  bridge_ = bridge.get();
  editor_ = std::make_unique<K47RecordingEditor>(std::move(bridge));
  if (!folders_.IsReady()) return;
  const std::filesystem::path data =
      std::filesystem::path(folders_.InstallRoot()) / "share/Vantrel" / QvThisModuleRecord()->name;
  std::error_code failed;
  // Also creates the parent folder, which the symbolic link below needs.
  std::filesystem::create_directories(data / "data", failed);
  if (!failed) std::filesystem::create_directory_symlink(IW_EDITOR_BENCH_RES_DIR, data / "res", failed);
  if (failed) return;
  const std::filesystem::path prefs = folders_.PreferencesFile();
  std::filesystem::create_directories(prefs.parent_path(), failed);
  if (failed || !(std::ofstream(prefs) << kNoCheckDue)) return;
  parent_ = ZqHeadlessCreateWindow(nullptr, ZqPoint(1200, 600), true);
}

EditorBenchSession::~EditorBenchSession() {
  // The editor goes before the parent window it was opened in; folders_, a member, outlives both.
  editor_.reset();
  if (parent_) ZqHeadlessDestroyWindow(parent_);
}

bool EditorBenchSession::Open() {
  return parent_ != nullptr && editor_->Open(kEmbedWindowKind, QvThisModuleRecord(), parent_);
}

ZqWindowPortHeadless* EditorBenchSession::Port() const {
  QvEditorApp* app = editor_->GetApp();
  ZqRootWidget* root = app != nullptr ? app->GetRootWidget() : nullptr;
  return root != nullptr ? dynamic_cast<ZqWindowPortHeadless*>(root->GetWindowPort()) : nullptr;
}

void EditorBenchSession::Step() {
  if (ZqWindowPortHeadless* port = Port()) port->RunPending();
}

void EditorBenchSession::Serve(uint32_t intervalMs) {
  // The clock moves first, so timers that fall due within this interval are seen by the step that
  // follows.
  ZqHeadlessAdvanceClock(intervalMs);
  Step();
}
