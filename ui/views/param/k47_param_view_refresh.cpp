// Values from the processor onto the controls: engine and host changes,
// preset changes, re-reads and resets.
#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/learn/k47_midi_learn_view_controller.h"
#include "ui/views/param/k47_param_properties.h"
#include "ui/views/param/k47_param_view_controller.h"
#include "ui/views/param/k47_value_field.h"
#include "ui/widgets/k47_midi_learn_widget.h"
#include "ui/widgets/k47_widget_param_id.h"

namespace {

constexpr uint32_t kAmpBypassId = 0xC01;
// A source of event 24 that this controller itself stands for.
constexpr int32_t kSourceParamViews = 1;
// Bits 16 to 23 mark the processor's own ids, which have no default.
constexpr uint32_t kProcessorIdBits = 0xff0000;

// The pans and the delays' stereo spread, off on a mono output.
bool IsPanLike(uint32_t id) {
  return id == 0x800 || id == 0x805 || id == 0x80A || id == 0x3007 || id == 0x3008;
}

// Clears the low byte: 0x3007 and 0x3008 both give 0x3000, and 0x80A gives 0x800.
uint32_t GroupOf(uint32_t id) {
  return id & ~0xffu;
}

// An event's value: Bool, Int32 or Float as the parameter's kind.
bool ValueFromVariant(const QvVariant& v, TorsaCore_Param_Value* out) {
  *out = TorsaCore_Param_Value{};
  // The tags 1, 2 and 3 are the ones ValueOf and ShowValue use. For any other variant the result
  // is false and out stays zeroed.
  switch (v.GetType()) {
    case kQvVariantBool:
      out->type = 1;
      out->value.b = v.ToBool() ? 1 : 0;
      return true;
    case kQvVariantInt32:
      out->type = 2;
      out->value.i = v.ToInt32();
      return true;
    case kQvVariantFloat:
      out->type = 3;
      out->value.f = v.GetFloat();
      return true;
    default:
      return false;
  }
}

}  // namespace

// Reads the control in the form the editor takes. A kind other than 1 or 2 is sent as a float,
// converted by the control's own mapping.
TorsaCore_Param_Value K47ParamViewController::ValueOf(ZqWidget* control) {
  TorsaCore_Param_Value value{};
  value.type = K47GetParamKind(control);
  if (value.type == 1) {
    value.value.b = control->GetValue() != 0 ? 1 : 0;
  } else if (value.type == 2) {
    value.value.i = control->GetValue();
  } else {
    value.type = 3;
    value.value.f = control->ValueToNormalized(control->GetValue());
  }
  return value;
}

// The reverse of ValueOf, except that the value's own tag decides, not the control's kind. An
// unknown tag leaves the control as it was.
void K47ParamViewController::ShowValue(ZqWidget* control, const TorsaCore_Param_Value& value, bool redraw) {
  int32_t v = 0;
  if (value.type == 1) {
    v = value.value.b != 0 ? 1 : 0;
  } else if (value.type == 2) {
    v = value.value.i;
  } else if (value.type == 3) {
    v = control->NormalizedToValue(value.value.f);
  } else {
    return;
  }
  // Sent as a program change so that the panel does not take it for a user's edit and send it back
  // to the processor.
  control->SetValue(v, kZqNotifyProgramValueChange, redraw);
}

// The common way in for values from the processor. An id with no control on this panel is passed
// over, so callers need not check first.
void K47ParamViewController::UpdateControl(uint32_t paramId, const TorsaCore_Param_Value& value,
                                           bool redraw) {
  ZqWidget* control = GetBoundControl(paramId);
  if (!control) return;
  // The user's gesture wins, on the control or on its field.
  if (dragControl_ && (dragControl_ == control || dragControl_ == control->GetValueLink())) return;
  control->InvalidateValue();
  ShowValue(control, value, redraw);
  // A mirror left behind would show the old value after a preset change.
  if (ZqWidget* mirror = GetMirror(paramId)) {
    // Takes the int the control arrived at rather than converting the value again, so the two
    // cannot differ by a rounding step. The text is written here because HandleWidgetMessage does
    // that only for a control's linked field, not for a mirror.
    mirror->SetValue(control->GetValue(), kZqNotifyProgramValueChange, redraw);
    K47ShowValueAsText(mirror);
  }
  if (IsPanLike(paramId)) {
    if (QvVarnholtApp* app = GetProductApp()) {
      // The status is refreshed before the channel count is read, so the choice rests on the
      // current output. Only a count of exactly 1 disables the control and its field.
      app->RefreshRealTimeStatus();
      const bool stereo = app->GetOutputChannelCount() != 1;
      control->SetEnabled(stereo, redraw);
      if (ZqWidget* field = control->GetValueLink()) field->SetEnabled(stereo, redraw);
    }
  }
}

// True means that the editor delivered a value, not that a control moved: the id may be unbound
// here or its control held by a drag.
bool K47ParamViewController::ReadAndUpdate(uint32_t paramId, bool redraw) {
  QvVarnholtPluginEditor* editor = GetEditor();
  TorsaCore_Param_Value value{};
  if (!editor || editor->GetParameter(static_cast<int32_t>(paramId), &value) < 0) return false;
  UpdateControl(paramId, value, redraw);
  return true;
}

// Reads the panel's own group in one call and the remaining bound parameters one by one.
void K47ParamViewController::RefreshAll(bool redraw) {
  QvVarnholtPluginEditor* editor = GetEditor();
  if (!editor) return;
  if (groupBase_ != kNoGroup && editor->GetBridge()) {
    QvParamGroupEntry entries[kGroupReadMax] = {};
    // Goes in as the room in entries and comes back as the group's size, hence the cap before the
    // loop.
    uint32_t count = kGroupReadMax;
    if (editor->GetParametersForGroup(static_cast<int32_t>(groupBase_), entries, &count) >= 0) {
      // The reply tells the group's size, which may pass what was offered.
      const uint32_t received = count < kGroupReadMax ? count : kGroupReadMax;
      for (uint32_t k = 0; k < received; ++k) {
        UpdateControl(static_cast<uint32_t>(entries[k].paramId), entries[k].value, redraw);
      }
    }
  }
  for (auto* node = bound_.First(); node != nullptr; node = bound_.Next(node)) {
    // With a group base of 0x3000, 0x3007 is left to the group read above while 0x805 is read
    // alone. Without a group every bound id is read alone.
    if (groupBase_ == kNoGroup || GroupOf(node->key) != groupBase_) ReadAndUpdate(node->key, redraw);
  }
}

void K47ParamViewController::ResetToDefault(ZqWidget* control) {
  const int32_t pid = K47GetParamId(control);
  // Turns away the -1 of a widget without a parameter as well as the processor's ids: 0x10001
  // keeps a bit under the mask, 0x80A keeps none.
  if (pid < 0 || (static_cast<uint32_t>(pid) & kProcessorIdBits) != 0) return;
  TorsaCore_Param_Value value{};
  // Anything but 0 means no default was found; the control then keeps its value and nothing is
  // sent.
  if (QvGetDefaultParamValue(static_cast<uint32_t>(pid), &value) != 0) return;
  ShowValue(control, value, true);
  QvVarnholtPluginEditor* editor = GetEditor();
  // ShowValue counts as a program change and sends nothing, so the edit has to be sent here, as
  // one complete gesture.
  if (editor && !editor->SetParameter(kQvGestureSingle, pid, &value)) PostSetFailure();
}

// Each case ends in a break, not a return, so the base class gets every event after this panel has
// acted on it.
void K47ParamViewController::HandleUIEvent(const QvUIEvent& event) {
  const QvVariant& payload = event.payload;
  TorsaCore_Param_Value value{};
  switch (event.code) {
    case kQvEventHostParameter:
      // A value that is neither Bool, Int32 nor Float is dropped before the id is even read.
      if (ValueFromVariant(payload.MemberConst("value"), &value)) {
        UpdateControl(payload.MemberConst("paramID").ToUInt32(), value, true);
      }
      break;
    case kQvEventPresetChanged:
      HideValueField();
      RefreshAll(true);
      break;
    case kQvEventParameterFromUI:
      // Only the amp bypass is followed through this event, and not when the source is these
      // views, whose control already shows the change.
      if (static_cast<uint32_t>(payload.MemberConst("paramID").ToInt32()) == kAmpBypassId &&
          payload.MemberConst("source").ToInt32() != kSourceParamViews &&
          ValueFromVariant(payload.MemberConst("value"), &value)) {
        TorsaCore_Param_Value bypass{};
        bypass.type = 1;
        // The bypass is a switch, but the event may carry a number: a float 1.0 or an Int32 3 both
        // become 1, and zero becomes 0.
        bypass.value.b = (value.type == 3 ? value.value.f != 0.0f : value.value.i != 0) ? 1 : 0;
        UpdateControl(kAmpBypassId, bypass, true);
      }
      break;
    case kQvEventParameterSelected: {
      const uint32_t id = payload.ToUInt32();
      // Here the payload is the id itself and holds no value, so the value is read back. If that
      // fails the Mute is not read either; otherwise it is re-read whether the Solo went on or
      // off.
      if (ReadAndUpdate(id, true)) {
        const int32_t mute = QvSoloToMuteParamId(id);
        if (mute >= 0) ReadAndUpdate(static_cast<uint32_t>(mute), true);
      }
      break;
    }
    case kQvEventLearnMode:
      // A panel that is not visible in its tree ignores the switch.
      if (learn_ && GetWidget() && GetWidget()->IsVisibleInTree(true))
        learn_->ShowLearnPanel(payload.ToBool());
      break;
    case kQvEventMidiController:
      // A controller number is taken only while the learn panel is open.
      if (learn_ && learn_->IsVisible()) learn_->AssignArmed(payload.ToInt32());
      break;
    case kQvEventLearnArmed:
      // Another panel's slot was armed: this one's lets go.
      if (learn_ && learn_->IsVisible()) learn_->DisarmUnless(payload.ToUInt32());
      break;
    default:
      break;
  }
  QvViewController::HandleUIEvent(event);
}
