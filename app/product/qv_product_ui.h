// What the product's user interface gives the application object: app/
// cannot know the product's widgets, dialogs and views, so the editor's
// maker hands QvVarnholtApp one of these before Init and Init asks it for
// each of them. Every operation may decline (null, false): the app then
// runs without that part, as the view tests' rig does without any.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

class QvVarnholtApp;
class QvViewController;
class QvZqWidgetFactory;
class ZqWidget;

// The main panel's status bar as the app drives it.
class IQvStatusLine {
 public:
  virtual ~IQvStatusLine() = default;
  // The message look with text, redrawn.
  virtual void ShowMessage(const char* text) = 0;
  // Back to the look of the learn state, redrawn.
  virtual void ClearMessage() = 0;
  virtual bool IsLearnState() const = 0;
  // The learn or the normal colours and line (prompt or empty), redrawn.
  virtual void SetLearnState(bool learn) = 0;
  virtual void SetPromptText(const char* text) = 0;
  // These two act in learn state only.
  virtual void RestoreLearnPrompt() = 0;
  virtual void ShowLearnText(const char* text) = 0;
  virtual void ShowHint(const char* text) = 0;
};

class IQvProductUi {
 public:
  virtual ~IQvProductUi() = default;
  // The factory every panel of the app is loaded with; the app owns it.
  virtual QvZqWidgetFactory* CreateWidgetFactory(const QvString& skinFolder) = 0;
  // Registers the app's dialog controllers (2 preferences, 3 about)
  // through QvVarnholtApp::RegisterDialogController.
  virtual void RegisterDialogs(QvVarnholtApp& app) = 0;
  // The status bar of the loaded main panel (owned by this object, alive
  // while the panel is), or null.
  virtual IQvStatusLine* FindStatusBar(ZqWidget* panel) = 0;
  // The root view controller over the main panel (the app owns it); null:
  // the app shows the panel under a plain controller.
  virtual QvViewController* CreateMainViewController(QvVarnholtApp& app, ZqWidget* panel) = 0;
  // Opens the page the editor starts on (2: cabinet and impulse responses).
  virtual void ShowInitialView(QvViewController* main, int32_t page) = 0;
  // The notice of a newer release; false when it is already open or there
  // is none to show.
  virtual bool OpenUpdateNotice(QvVarnholtApp& app, uint32_t releaseId, const QvString& versionText) = 0;
};
