// K47ParamViewController: the controller of every panel whose controls
// drive parameters (pedals, post effects, amp panels, cabinet and mixer
// channels, the toolbar, the IO bar). It binds the panel's controls to
// parameter ids from a row table, gives each its range, curve and value
// text, turns gestures into edits through the plug-in editor, shows a
// value field while a control is hovered, resets a control on Alt-click,
// and brings the controls up to date when the engine or the host changes a
// value. Subclasses extend it.
//
// UI thread only; engine changes arrive as UI events.
#pragma once

#include <cstdint>

#include "app/framework/qv_view_controller.h"
#include "engine/interface/torsacore.h"
#include "foundation/qv_dictionary.h"
#include "ui/tables/k47_skin_entry_data.h"
#include "ui/timers/yq_basic_timer2.h"

class K47MidiLearnViewController;
class QvVarnholtApp;
class QvVarnholtPluginEditor;

class K47ParamViewController : public QvViewController, public YqBasicTimer2::IReceiver {
 public:
  // The panel has no common parameter group: every control is read alone.
  static constexpr uint32_t kNoGroup = 0xffffffffu;
  static constexpr uint32_t kHoverTimerId = ZqFourCC("hovr");
  static constexpr uint32_t kHoverDelayMs = 500;
  // At most this many values of one group request are used.
  static constexpr uint32_t kGroupReadMax = 32;

  // Over a panel already in the tree (not owned); binds at once.
  K47ParamViewController(QvApp* app, ZqWidget* panel, uint32_t groupBase, const K47ControlRow* rows,
                         uint32_t rowCount);
  ~K47ParamViewController() override;

  // ---- The virtual interface, in its order ----

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // The value field hidden, then every value read again (no redraw).
  void ViewWillAppear() override;
  void ViewWillDisappear() override;
  void HandleUIEvent(const QvUIEvent& event) override;
  // No command is this controller's.
  bool QueryCommandState(uint32_t, QvCommandState*) override { return false; }
  void WidgetWillBeDestroyed() override;
  // The panel's group in one request, then every bound control outside
  // it alone, in ascending id order.
  virtual void RefreshAll(bool redraw);
  // The parameter's default on the control and to the engine.
  virtual void ResetToDefault(ZqWidget* control);

  void OnTimerFired(YqBasicTimer2* timer) override;

  // ---- Binding and updates ----

  void BindControls(const K47ControlRow* rows, uint32_t rowCount);
  // The bound control of id from an engine value; a control the user is
  // dragging is left alone.
  void UpdateControl(uint32_t paramId, const TorsaCore_Param_Value& value, bool redraw);

  uint32_t GetGroupBase() const { return groupBase_; }
  // The bound control or mirror of id, or null.
  ZqWidget* GetBoundControl(uint32_t paramId) const;
  ZqWidget* GetMirror(uint32_t paramId) const;
  uint32_t GetBoundCount() const { return bound_.GetCount(); }
  ZqWidget* GetDragControl() const { return dragControl_; }
  ZqWidget* GetHoveredControl() const { return hovered_; }
  ZqWidget* GetShownValueField() const { return shownField_; }
  YqBasicTimer2* GetHoverTimer() const { return hoverTimer_; }
  // The learn slots of a panel holding a 'MIDI' child, or null; owned.
  K47MidiLearnViewController* GetLearnController() const { return learn_; }

 protected:
  // The product app and its editor, or null (a framework-only app).
  QvVarnholtApp* GetProductApp() const;
  QvVarnholtPluginEditor* GetEditor() const;
  // Event 26 "Failed to set parameter.".
  void PostSetFailure();
  // Shows field as the hovered control's value field; null, a field that is
  // no hover field or an empty text hides the one shown (after the hover
  // delay when delayed).
  void ShowValueField(ZqWidget* field, bool delayed);
  void HideValueField();

 private:
  // The value of control as the engine takes it, by its 'type'.
  static TorsaCore_Param_Value ValueOf(ZqWidget* control);
  // Sets control to value with '!pvc'.
  static void ShowValue(ZqWidget* control, const TorsaCore_Param_Value& value, bool redraw);
  // The user changed sender ('!vcb', '!avc', '!vce'): the edit to the editor.
  void SendGesture(ZqNotifyCode code, ZqWidget* sender);
  // Reads id from the processor and updates its control; false when the
  // read fails.
  bool ReadAndUpdate(uint32_t paramId, bool redraw);
  void StartHoverTimer();
  void StopHoverTimer();

  QvDictionary<uint32_t, ZqWidget*> bound_;
  QvDictionary<uint32_t, ZqWidget*> mirrors_;
  ZqWidget* dragControl_ = nullptr;
  uint32_t groupBase_;
  ZqWidget* hovered_ = nullptr;
  ZqWidget* shownField_ = nullptr;
  YqBasicTimer2* hoverTimer_ = nullptr;
  K47MidiLearnViewController* learn_ = nullptr;
};
