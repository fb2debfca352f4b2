// K47ViewRig: what every view test stands on. The product's application
// object runs in a child window of a headless parent (the VST3 editor's
// window mode) over the variant's built resource folder: its string
// tables, fonts and pictures, and a skin folder of the rig's own that holds
// the shared panels, the variant's model panels and the rig's test panels
// (ui/testing/panels), to which a test may add its own. Behind the app are
// a recording editor, which holds the app as its own (so that what the
// editor posts reaches it), and a recording bridge over an in-memory
// parameter store; the environment's folders point into a temporary tree.
//
// Input goes to a widget's centre by its id, through the headless port as
// the window system would deliver it; the clock moves only by Tick. Two
// presses at one point without time between are a double click, so the
// rig presses a single click a few pixels beside the previous press when
// the widget is wide enough (else it first waits out the double-click
// time).
//
// A test links one variant (iw_variant_<name> and iw_variant_<name>_editor)
// with iw_ui_testing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/qv_ui_event.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "ui/testing/k47_recording_bridge.h"
#include "ui/testing/k47_recording_editor.h"
#include "ui/testing/k47_rig_folders.h"

class QvViewController;

// The rig's app: a QvVarnholtApp that writes down every event it drains.
class K47RigApp : public QvVarnholtApp {
 public:
  bool HandleUIEvent(const QvUIEvent& event) override {
    events.push_back(event);
    return QvVarnholtApp::HandleUIEvent(event);
  }
  std::vector<QvUIEvent> events;
};

class K47ViewRig {
 public:
  static constexpr int32_t kWidth = 1200;
  static constexpr int32_t kHeight = 600;

  // Starts everything; IsReady says whether it all came up.
  K47ViewRig();
  K47ViewRig(const K47ViewRig&) = delete;
  K47ViewRig& operator=(const K47ViewRig&) = delete;
  // The app shut down, the editor and bridge deleted, the windows and
  // folders gone.
  ~K47ViewRig();

  bool IsReady() const { return ready_; }

  K47RigApp& App() { return *app_; }
  K47RecordingEditor& Editor() { return *editor_; }
  K47RecordingBridge& Bridge() { return *bridge_; }
  K47RigFolders& Folders() { return folders_; }
  ZqRootWidget* Root() const;
  ZqWindowPortHeadless* Port() const;
  const std::string& SkinFolder() const { return skinFolder_; }
  static std::string ResourceFolder();
  // The linked variant's generated model panels and pages.
  static std::string TablesFolder();

  // ---- Panels ----

  // Adds a panel file to the rig's skin folder.
  void WritePanel(const std::string& name, const std::string& xml);
  // Loads a panel through the app's widget factory, in no parent; null
  // (and a test failure message on stderr) when it fails.
  ZqWidget* LoadPanel(const char* name);
  // Loads it and adds it to the root at its skin position; shown.
  ZqWidget* ShowPanel(const char* name);
  // The root controller from here on (the app owns it); its widget joins
  // the root and it appears.
  void SetRootController(QvViewController* controller);

  // A widget by id on the root's layers (from the top) or in its tree, or
  // null.
  ZqWidget* Find(const char (&id)[5]) const;
  ZqWidget* Find(int32_t id) const;
  template <class T>
  T* Find(const char (&id)[5]) const {
    return dynamic_cast<T*>(Find(id));
  }
  // The centre of a widget in window coordinates.
  static ZqPoint CentreOf(const ZqWidget* widget);

  // ---- Input; modifiers are toolkit flags (kZqModShift, kZqModCtrl,
  // kZqModAlt, kZqModWindows). Each step runs one loop step after it. ----

  void MoveTo(ZqPoint point, uint8_t modifiers = 0);
  // The pointer onto the widget's centre (its mouse-enter).
  void Hover(const char (&id)[5]);
  void Press(const char (&id)[5], uint8_t modifiers = 0, uint32_t button = 1);
  void Release(const char (&id)[5], uint8_t modifiers = 0, uint32_t button = 1);
  // Move, press, release.
  void Click(const char (&id)[5], uint8_t modifiers = 0);
  // The same on a widget found otherwise (a radio group's buttons carry
  // ids of their index).
  void Click(const ZqWidget* widget, uint8_t modifiers = 0);
  void DoubleClick(const char (&id)[5], uint8_t modifiers = 0);
  // Press at the centre, move up by dy pixels (negative: down) in steps,
  // release there.
  void Drag(const char (&id)[5], int32_t dy, int32_t steps = 4, uint8_t modifiers = 0);
  // Wheel notches over the widget: positive away from the user.
  void Wheel(const char (&id)[5], int32_t notches, uint8_t modifiers = 0);
  // A key pressed and released; keysym as X names them, utf8 what it typed.
  void Key(uint32_t keysym, uint8_t modifiers = 0, const char* utf8 = nullptr);
  // Whether the native text entry is open over a field.
  bool IsTextEditing() const;
  // Types text (ASCII) into the open text entry, replacing its selection,
  // then Return when commit. False when no entry was open.
  bool TypeText(const char* text, bool commit = true);

  // ---- Time and events ----

  // One loop step: posted messages (the app's queue drains), the due tick
  // and timers, one paint.
  void Step();
  // Moves the headless clock on by ms in 10 ms loop steps.
  void Tick(uint32_t ms);
  // Posts to the app's queue and steps.
  void Post(uint32_t code, const QvVariant& payload = QvVariant());
  // A host (or engine) change as the editor reports it: the store takes
  // the value and event 1 {"paramID", "value"} arrives.
  void HostChange(int32_t id, const TorsaCore_Param_Value& value);
  // The processor's preset-contents notice through the editor (event 13).
  void PresetChanged();
  // The editor's poll of the notifications queued on the bridge (event 25
  // for each).
  void PollNotifications();
  // The events the app drained, oldest first; and those of one code.
  const std::vector<QvUIEvent>& Events() const { return app_->events; }
  std::vector<QvUIEvent> EventsOf(uint32_t code) const;
  void ClearEvents() { app_->events.clear(); }

 private:
  static uint32_t NativeState(uint8_t modifiers);
  // Where a single press on widget goes: its centre, or beside it.
  ZqPoint PressPoint(const ZqWidget* widget);
  void Button(bool press, uint32_t button, ZqPoint point, uint8_t modifiers);
  void CopyPanels();

  K47RigFolders folders_;
  std::string skinFolder_;
  ZqNativeWindow parent_ = nullptr;
  K47RecordingBridge* bridge_ = nullptr;  // the editor owns it
  std::unique_ptr<K47RecordingEditor> editor_;
  K47RigApp* app_ = nullptr;  // the editor holds it once it runs
  bool ready_ = false;
  bool havePress_ = false;
  ZqPoint lastPress_;
  uint32_t lastPressTime_ = 0;
};

// Values as the store and the events carry them.
TorsaCore_Param_Value K47Bool(bool b);
TorsaCore_Param_Value K47Int(int32_t i);
TorsaCore_Param_Value K47Float(float f);
