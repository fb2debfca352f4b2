// K47MidiLearnViewController: the learn slots of one parameter panel. The
// panel's 'MIDI' child holds one slot per learnable control; in learn mode
// it is lifted onto a modal layer over the editor, a click arms a slot and
// the next controller the processor reports is given to the armed slot's
// parameter. Owned by the panel's parameter view, which routes events 35
// to 37 here.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "app/framework/qv_view_controller.h"
#include "foundation/qv_dictionary.h"
#include "ui/tables/k47_skin_entry_data.h"

class K47MidiLearnToggle;
class K47MidiLearnWidget;
class ZqRootWidget;
class ZqUILayerRootWidget;

class K47MidiLearnViewController : public QvViewController {
 public:
  // The slots' panel is taken out of its parent (and owned) until learn
  // mode shows it.
  K47MidiLearnViewController(QvApp* app, ZqWidget* panel);
  ~K47MidiLearnViewController() override;

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // Every slot's assignment read again, in ascending id order; all disarmed.
  void ViewWillAppear() override;
  bool QueryCommandState(uint32_t, QvCommandState*) override { return true; }

  // The slot of each row's learn id, when the panel has one, is bound to
  // the row's parameter; the first slot of an id keeps it.
  void BindLearnWidgets(const K47ControlRow* rows, uint32_t rowCount);
  // Learn mode on (the panel over the editor) or off (every layer closed).
  void ShowLearnPanel(bool show);
  // The armed slot's parameter takes the controller.
  void AssignArmed(int32_t controller);
  // The armed slot is disarmed unless it is the parameter's.
  void DisarmUnless(uint32_t paramId);
  void SetLearnWidgetVisible(uint32_t paramId, bool visible);
  // The editor's learn switch is hidden and a copy of it goes on layer, so
  // that learn mode can be ended from inside the modal layer.
  void AddLearnToggleToLayer(ZqRootWidget* root, ZqUILayerRootWidget* layer);

  K47MidiLearnWidget* GetLearnWidget(uint32_t paramId) const;
  K47MidiLearnWidget* GetArmed() const { return armed_; }
  K47MidiLearnToggle* GetLayerToggle() const { return layerToggle_; }
  uint32_t GetLearnWidgetCount() const { return widgets_.GetCount(); }

 private:
  void PostEvent(uint32_t code, const QvVariant& payload);
  void PostFailure(const char* text, int32_t result);
  void Disarm(K47MidiLearnWidget* widget);

  QvDictionary<uint32_t, K47MidiLearnWidget*> widgets_;
  K47MidiLearnWidget* armed_ = nullptr;
  ZqWidget* homeParent_ = nullptr;
  int32_t homeLeft_ = 0;
  int32_t homeTop_ = 0;
  K47MidiLearnToggle* editorToggle_ = nullptr;
  K47MidiLearnToggle* layerToggle_ = nullptr;
  // The panel once its root went away; deleted with the controller.
  ZqWidget* detached_ = nullptr;
};
