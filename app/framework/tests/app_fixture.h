// Application objects on headless windows: a parent window of the headless
// window system for the child modes, preferences in a folder of the test's
// own, and an app that writes down the events it routes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/framework/qv_app.h"
#include "app/framework/qv_view_controller.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

// "Ironwake Test" 1.2.3.
extern const QvModuleRecord kTestModule;

class TestApp : public QvApp {
 public:
  std::vector<uint32_t> handled;
  // HandleUIEvent answers false for this code (0: never).
  uint32_t stopAt = 0;
  // Called for every event before it is routed.
  std::function<void(const QvUIEvent&)> onEvent;

  bool HandleUIEvent(const QvUIEvent& event) override {
    handled.push_back(event.code);
    if (onEvent) onEvent(event);
    if (stopAt != 0 && event.code == stopAt) return false;
    return QvApp::HandleUIEvent(event);
  }
  using QvApp::SetActiveDialogController;
  using QvApp::SetAuxWindow;
  using QvApp::SetRootViewController;
  using QvApp::SetWidgetFactory;
};

// A controller that writes "<name> <what>" lines into a shared log.
class LogController : public QvViewController {
 public:
  LogController(QvApp* app, ZqWidget* widget, std::vector<std::string>* log, std::string name, bool owns = false)
      : QvViewController(app, widget, owns), log_(log), name_(std::move(name)) {}
  void ViewWillAppear() override { Note("will-appear"); }
  void ViewDidAppear() override { Note("did-appear"); }
  void ViewWillDisappear() override { Note("will-disappear"); }
  void ViewDidDisappear() override { Note("did-disappear"); }
  void WidgetWillBeDestroyed() override { Note("widget-going"); }
  void HandleUIEvent(const QvUIEvent& event) override {
    Note("event " + std::to_string(event.code));
    QvViewController::HandleUIEvent(event);
  }
  bool QueryCommandState(uint32_t command, QvCommandState* state) override {
    Note("query " + std::to_string(command));
    if (command == routeCommand) {
      state->routeToActiveWindow = true;
      return true;
    }
    if (command == disableCommand) {
      state->enabled = false;
      return true;
    }
    return QvViewController::QueryCommandState(command, state);
  }
  void FileDialogCompleted(int32_t dlgID, const QvFileList& files) override {
    std::string line = "files " + std::to_string(dlgID) + " " + std::to_string(files.count);
    line += files.paths ? " list" : " null";
    for (uint32_t i = 0; i < files.count; ++i) line += std::string(" ") + files.paths[i];
    if (files.folder) line += std::string(" in ") + files.folder;
    Note(line);
  }
  uint32_t routeCommand = 0;
  uint32_t disableCommand = 0;

 private:
  void Note(const std::string& what) {
    if (log_) log_->push_back(name_ + " " + what);
  }
  std::vector<std::string>* log_;
  std::string name_;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Params for mode with the test's parent window and resource folder.
  QvAppInitParams Params(int32_t mode) const;
  // The headless port of app's root; null without one.
  static ZqWindowPortHeadless* PortOf(const QvApp& app);
  // Runs the posted messages of app's window: the wake-ups.
  static void Deliver(const QvApp& app);
  std::string WriteFile(const std::string& relative, const std::string& text) const;

  std::string folder_;  // removed at the end
  ZqNativeWindow parent_ = nullptr;
  ZqNativeWindow attachable_ = nullptr;
};
