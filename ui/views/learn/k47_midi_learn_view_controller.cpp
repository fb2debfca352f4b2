/*
 * Runs MIDI learn for one panel of slots, keeping a table from parameter id to slot and a single
 * pointer to the armed slot. BindLearnWidgets fills the table, and ShowLearnPanel lifts the panel
 * onto a layer after a fresh read of the assignments. From there a user's click reaches
 * HandleWidgetMessage, which arms or disarms a slot and posts the change as an event, and
 * AssignArmed passes an incoming controller to the plug-in editor. Slots change their display
 * after the editor has accepted a value, so a refusal leaves them as they were.
 */
#include "ui/views/learn/k47_midi_learn_view_controller.h"

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/widgets/k47_midi_learn_toggle.h"
#include "ui/widgets/k47_midi_learn_widget.h"
#include "ui/widgets/k47_widget_param_id.h"

namespace {

// The copy made for the layer is built with this id too, so one check in HandleWidgetMessage
// recognises it.
constexpr int32_t kLearnToggleId = static_cast<int32_t>(ZqFourCC("mlrn"));
// What the processor answers for a parameter without a controller, and
// what clears one.
constexpr uint8_t kNoController = 255;
// Sent in place of a parameter id when a slot is disarmed. It can't collide with a real one,
// because a slot is armed only when its id is above 0 as a signed number.
constexpr uint32_t kNoneArmed = 0xffffffffu;
// Where the parameter views keep a control's id; the slot carries its
// control's.
constexpr uint32_t kParamIdKey = ZqFourCC("pid_");
// The learn layer's veil over the editor.
constexpr ZqColor kLayerFill{0x00, 0x00, 0x40, 0x40};

// Null for a missing app as well as for one of another type. The callers that write an assignment
// turn null into a result of -1, so it takes the same path as a refusal.
QvVarnholtPluginEditor* EditorOf(QvApp* app) {
  auto* product = dynamic_cast<QvVarnholtApp*>(app);
  return product ? product->GetPluginEditor() : nullptr;
}

}  // namespace

K47MidiLearnViewController::K47MidiLearnViewController(QvApp* app, ZqWidget* panel)
    : QvViewController(app, panel, true) {
  if (!panel) return;
  // Parent and position have to be read before the panel is removed; ShowLearnPanel needs them to
  // find the root and to put the panel back over the same spot.
  homeParent_ = panel->GetParent();
  homeLeft_ = panel->GetBounds().left;
  homeTop_ = panel->GetBounds().top;
  if (homeParent_) homeParent_->RemoveChild(panel, true);
  panel->SetFlags(kZqFlagIgnoresMouse, true, false);
  if (panel->GetBackingLayer()) panel->RefreshBackingLayer();
  panel->ClearLayout();
  panel->SetVisible(false, false);
}

K47MidiLearnViewController::~K47MidiLearnViewController() {
  if (layerToggle_) {
    // The listener goes first, so nothing sent during removal or deletion can reach a controller
    // that is being destroyed.
    layerToggle_->SetListener(nullptr);
    if (layerToggle_->GetDirectParent()) layerToggle_->RemoveFromParent();
    delete layerToggle_;
  }
  // A layer gives its children back without deleting them, and a closed
  // layer may still hold the panel: out of it, so that the base deletes it.
  if (ZqWidget* panel = GetWidget()) {
    if (panel->GetOuterWidget()->GetDirectParent()) panel->GetOuterWidget()->RemoveFromParent();
  }
  if (detached_) {
    if (detached_->GetDirectParent()) detached_->RemoveFromParent();
    delete detached_;
  }
}

// Can be called again with other rows. The table and the armed slot are dropped before the checks,
// so a null panel or null rows leaves an empty table and no pointers from the earlier binding.
void K47MidiLearnViewController::BindLearnWidgets(const K47ControlRow* rows, uint32_t rowCount) {
  widgets_.RemoveAll();
  armed_ = nullptr;
  ZqWidget* panel = GetWidget();
  if (!panel || !rows) return;
  for (uint32_t r = 0; r < rowCount; ++r) {
    auto* slot =
        dynamic_cast<K47MidiLearnWidget*>(panel->FindWidgetById(static_cast<int32_t>(rows[r].learnSlotId)));
    if (!slot) continue;
    slot->ApplyLearnStyle();
    // HandleWidgetMessage and AssignArmed start from a widget, not from the table, so the slot
    // itself must be able to tell its parameter.
    slot->SetProperty(kParamIdKey, ZqVariant::FromInt32(static_cast<int32_t>(rows[r].paramId)));
    widgets_.FindOrAdd(rows[r].paramId, slot);
  }
}

K47MidiLearnWidget* K47MidiLearnViewController::GetLearnWidget(uint32_t paramId) const {
  K47MidiLearnWidget** found = widgets_.Find(paramId);
  return found ? *found : nullptr;
}

void K47MidiLearnViewController::PostEvent(uint32_t code, const QvVariant& payload) {
  if (GetApp()) GetApp()->PostUIEvent(QvUIEvent(code, payload));
}

void K47MidiLearnViewController::PostFailure(const char* text, int32_t result) {
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("text") = QvVariant::FromCString(text);
  payload.Member("error") = QvVariant(result);
  PostEvent(kQvEventStatusMessage, payload);
}

// Resets the widget's value alone; the caller clears armed_. Null is accepted, so the armed slot
// can be passed without a check. The program change code keeps this from looking like a user's
// click and arming the slot again.
void K47MidiLearnViewController::Disarm(K47MidiLearnWidget* widget) {
  if (widget) widget->SetValue(0, kZqNotifyProgramValueChange, true);
}

void K47MidiLearnViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                     void* context) {
  auto* slot = dynamic_cast<K47MidiLearnWidget*>(sender);
  const int32_t pid = K47GetWidgetParamId(slot);
  if (code == kK47NotifyClearAssignment && slot && pid > 0) {
    QvVarnholtPluginEditor* editor = EditorOf(GetApp());
    const int32_t r = editor ? editor->SetMIDIAssign(pid, kNoController) : -1;
    if (r < 0) {
      PostFailure("Failed to clear MIDI assignment.", r);
    } else {
      // Reached only once the editor has taken the 255, so a refused clear keeps the old label and
      // button.
      slot->ShowAssignment(kNoController, true);
      if (ZqWidget* clear = slot->GetClearButton()) clear->SetVisible(false, true);
    }
    return;
  }
  if (code == kZqNotifyUserValueChange && sender && sender->GetId() == kLearnToggleId) {
    PostEvent(kQvEventLearnMode, QvVariant(sender->GetValue() > 0));
    return;
  }
  if (code == kZqNotifyUserValueChange && slot && pid > 0) {
    // With A armed, a click on A sets it to 0 and posts 0xffffffff. A click on B instead sets A to
    // 0 and B to 1 and posts B's id, with no separate event for A.
    if (slot == armed_) {
      Disarm(slot);
      armed_ = nullptr;
      PostEvent(kQvEventLearnArmed, QvVariant(kNoneArmed));
    } else {
      Disarm(armed_);
      armed_ = slot;
      slot->SetValue(1, kZqNotifyProgramValueChange, true);
      PostEvent(kQvEventLearnArmed, QvVariant(static_cast<uint32_t>(pid)));
    }
    return;
  }
  if (code == kZqNotifyRootWidgetDetached && sender && sender == GetWidget()) {
    // The base forgets the panel, which the learn layer does not delete:
    // it stays ours until the controller goes.
    detached_ = sender;
    // Table and armed_ point at slots inside the panel, so they go with it. There is no return
    // here, because the base has to handle the detach as well.
    widgets_.RemoveAll();
    armed_ = nullptr;
  }
  QvViewController::HandleWidgetMessage(code, sender, data, context);
}

void K47MidiLearnViewController::ViewWillAppear() {
  QvVarnholtPluginEditor* editor = EditorOf(GetApp());
  for (auto* node = widgets_.First(); node != nullptr; node = widgets_.Next(node)) {
    uint8_t controller = kNoController;
    // A failed read sets the value back, so nothing the call may have left in controller is shown
    // as an assignment.
    if (editor && editor->GetMIDIAssign(static_cast<int32_t>(node->key), &controller) < 0) {
      controller = kNoController;
    }
    node->value->ShowAssignment(controller, false);
    node->value->SetValue(0, kZqNotifyProgramValueChange, false);
  }
  armed_ = nullptr;
}

void K47MidiLearnViewController::AssignArmed(int32_t controller) {
  if (!IsVisible() || !armed_) return;
  const int32_t pid = K47GetWidgetParamId(armed_);
  if (pid <= 0) return;
  QvVarnholtPluginEditor* editor = EditorOf(GetApp());
  const int32_t r = editor ? editor->SetMIDIAssign(pid, static_cast<uint8_t>(controller)) : -1;
  // A refusal returns before the slot is disarmed, so the next controller can try again.
  if (r < 0) {
    PostFailure("Failed to assign MIDI.", r);
    return;
  }
  K47MidiLearnWidget* slot = armed_;
  Disarm(slot);
  slot->ShowAssignment(controller, true);
  armed_ = nullptr;
  PostEvent(kQvEventRestoreLearnPrompt, QvVariant(static_cast<uint32_t>(pid)));
}

// Posts no event, so it can answer an armed event without causing another. Given 0xffffffff, the
// cast makes -1, which matches no armed slot's id, and any armed slot is disarmed.
void K47MidiLearnViewController::DisarmUnless(uint32_t paramId) {
  if (!armed_ || K47GetWidgetParamId(armed_) == static_cast<int32_t>(paramId)) return;
  Disarm(armed_);
  armed_ = nullptr;
}

void K47MidiLearnViewController::SetLearnWidgetVisible(uint32_t paramId, bool visible) {
  if (K47MidiLearnWidget* slot = GetLearnWidget(paramId)) slot->SetVisible(visible, true);
}

void K47MidiLearnViewController::ShowLearnPanel(bool show) {
  ZqWidget* panel = GetWidget();
  // The root comes from the former parent, since the panel itself is outside the tree until it is
  // shown.
  ZqRootWidget* root = homeParent_ ? homeParent_->GetRoot() : nullptr;
  if (!panel || !root || !homeParent_) return;
  if (!show) {
    root->CloseAllLayers();
    if (editorToggle_) {
      editorToggle_->SetVisible(true, true);
      editorToggle_->SetValue(0, kZqNotifyProgramValueChange, true);
    }
    return;
  }
  const ZqPoint origin = homeParent_->GetOffsetRelativeTo(nullptr);
  // Worked out at each opening. With the parent at (0, 40) and the panel once at (10, 20) inside
  // it, the panel goes to (10, 60).
  panel->MoveTo(ZqPoint(origin.x + homeLeft_, origin.y + homeTop_), true);
  // An open layer is reused: the panel joins it, and neither a second layer nor another switch is
  // added.
  if (ZqUILayerRootWidget* top = root->GetTopLayer()) {
    top->AddChild(panel, true);
  } else {
    auto* layer = new ZqUILayerRootWidget(root, 255, kLayerFill, true, 0);
    root->PushLayer(layer);
    layer->PresentWidget(panel, ZqLayerTransition{});
    AddLearnToggleToLayer(root, layer);
  }
  ViewWillAppear();
  panel->SetVisible(true, true);
  ViewDidAppear();
}

void K47MidiLearnViewController::AddLearnToggleToLayer(ZqRootWidget* root, ZqUILayerRootWidget* layer) {
  if (!root || !layer) return;
  ZqWidget* found = root->FindWidgetById(kLearnToggleId);
  editorToggle_ = dynamic_cast<K47MidiLearnToggle*>(found);
  if (!found) return;
  found->SetVisible(false, true);
  // The copy is made and placed at the first opening, then kept for later ones until the
  // destructor deletes it.
  if (!layerToggle_) {
    if (editorToggle_) {
      layerToggle_ = new K47MidiLearnToggle(kLearnToggleId);
      layerToggle_->CopyFrom(editorToggle_, true);
    } else {
      layerToggle_ = dynamic_cast<K47MidiLearnToggle*>(found->Clone(true));
    }
    if (!layerToggle_) return;
    const ZqRect r = found->GetRectRelativeTo(nullptr);
    layerToggle_->MoveTo(ZqPoint(r.left, r.top), false);
  }
  layerToggle_->SetListener(this);
  // The listener is already set, but the program change code keeps this from posting a learn mode
  // event.
  layerToggle_->SetValue(found->GetValue(), kZqNotifyProgramValueChange, true);
  layerToggle_->SetVisible(true, true);
  layerToggle_->SetEnabled(true, true);
  if (layerToggle_->GetDirectParent() != layer) layer->AddChild(layerToggle_, true);
}
