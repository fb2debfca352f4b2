// What the panel's controls report: hover, double clicks, modified clicks,
// and the user's value changes, which become edits through the editor.
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_text_edit_codes.h"
#include "gui/widgets/zq_text_edit_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/param/k47_param_properties.h"
#include "ui/views/param/k47_param_view_controller.h"
#include "ui/views/param/k47_value_field.h"

namespace {

// Marks the widget kind that an Alt press must not reset; the left-press branch of
// HandleWidgetMessage tests it.
constexpr int32_t kIndicatorId = static_cast<int32_t>(ZqFourCC("LED2"));

// Goes from the widget through its root to the window port; a null anywhere on the way counts as
// no edit open.
bool TextEditOpen(const ZqWidget* widget) {
  const ZqRootWidget* root = widget ? widget->GetRoot() : nullptr;
  const ZqWindowPort* port = root ? root->GetWindowPort() : nullptr;
  return port && port->IsTextEditActive();
}

uint8_t ClickModifiers(void* data) {
  return data ? static_cast<const ZqClickData*>(data)->modifiers : 0;
}

}  // namespace

void K47ParamViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                 void* context) {
  // Messages without a sender or from the panel's own widget concern no single parameter, so only
  // the base class sees them.
  if (!sender || sender == GetWidget()) {
    QvViewController::HandleWidgetMessage(code, sender, data, context);
    return;
  }
  ZqWidget* field = sender->GetValueLink();
  if (code == kZqNotifyDoubleClick) {
    auto* edit = dynamic_cast<ZqTextEditWidget*>(field);
    if (edit && K47IsHoverField(edit)) {
      // Showing comes before editing because it records the field in shownField_, and the end of
      // an edit is ignored for any other sender.
      ShowValueField(edit, false);
      edit->BeginEdit();
    }
    return;
  }
  if (code == kZqNotifyMouseEnter) {
    // Kept even when no field opens for this widget: when an edit ends, hovered_ tells whether the
    // field still belongs to the last widget entered.
    hovered_ = sender;
    // Both ends of the link count, so moving from the control onto its own field cancels the
    // pending timer instead of losing the field.
    if (shownField_ && (field == shownField_ || sender == shownField_)) {
      StopHoverTimer();
    } else if (!TextEditOpen(sender)) {
      ShowValueField(field, true);
    }
    return;
  }
  if (code == kZqNotifyMouseLeave) {
    // The field is not hidden at once; the timer leaves time for the pointer to cross from the
    // control to the field.
    if (shownField_ && (field == shownField_ || sender == shownField_)) StartHoverTimer();
    return;
  }
  if (code == kZqNotifyEditEnded) {
    if (sender != shownField_) return;
    // An edit end without data counts as one not made by Return, which hides the field at once.
    const int32_t reason = data ? *static_cast<const int32_t*>(data) : kZqEditEndOther;
    if (reason != kZqEditEndReturn) {
      HideValueField();
    } else if (!hovered_ || hovered_->GetValueLink() != sender) {
      StartHoverTimer();
    }
    return;
  }
  if (code == kZqNotifyLeftPress || code == kZqNotifyLeftRelease) {
    const uint8_t modifiers = ClickModifiers(data);
    const int32_t pid = K47GetParamId(sender);
    // Only Alt by itself is kept from the editor. Alt together with another modifier differs from
    // kZqModAlt, so it is passed on like the rest, as a press and a release.
    if (modifiers != 0 && modifiers != kZqModAlt && pid != -1) {
      if (QvVarnholtPluginEditor* editor = GetEditor()) {
        if (code == kZqNotifyLeftPress) {
          editor->ParameterMouseDown(pid, modifiers);
        } else {
          editor->ParameterMouseUp(pid, modifiers);
        }
      }
    }
    if (code == kZqNotifyLeftPress && modifiers == kZqModAlt && pid != -1 &&
        GetBoundControl(static_cast<uint32_t>(pid)) && sender->GetId() != kIndicatorId) {
      ResetToDefault(sender);
    }
    return;
  }
  if (code == kZqNotifyValueChangeBegin || code == kZqNotifyUserValueChange ||
      code == kZqNotifyValueChangeEnd) {
    SendGesture(code, sender);
    return;
  }
  if (code == kZqNotifyProgramValueChange) {
    // A bound control's field took its value over the link.
    const int32_t pid = K47GetParamId(sender);
    // Starts from the parameter's bound control and asks whether the sender is its field, so a
    // bound control reporting its own change is not rewritten as text.
    ZqWidget* control = pid != -1 ? GetBoundControl(static_cast<uint32_t>(pid)) : nullptr;
    if (control && control != sender && control->GetValueLink() == sender) K47ShowValueAsText(sender);
  }
  QvViewController::HandleWidgetMessage(code, sender, data, context);
}

// Sends one step of a user's change to the editor, after bringing the parameter's other widgets in
// line. The sender is first swapped for the primary control if it is a mirror, so the value sent
// and the drag state refer to the primary.
void K47ParamViewController::SendGesture(ZqNotifyCode code, ZqWidget* sender) {
  // A mirror speaks for its primary control.
  for (auto* node = mirrors_.First(); node != nullptr; node = mirrors_.Next(node)) {
    if (node->value != sender) continue;
    ZqWidget* primary = GetBoundControl(node->key);
    if (!primary) return;
    // Set as a program change, which HandleWidgetMessage does not route back here; a user change
    // would send the same edit twice.
    if (code == kZqNotifyUserValueChange)
      primary->SetValue(sender->GetValue(), kZqNotifyProgramValueChange, true);
    sender = primary;
    break;
  }
  const int32_t pid = K47GetParamId(sender);
  if (pid == -1 || !GetBoundControl(static_cast<uint32_t>(pid))) return;
  if (code == kZqNotifyUserValueChange) {
    // After a swap the sender is the primary, so the mirror the user moved also passes here and
    // gets its text rewritten.
    ZqWidget* mirror = GetMirror(static_cast<uint32_t>(pid));
    if (mirror && mirror != sender) {
      mirror->SetValue(sender->GetValue(), kZqNotifyProgramValueChange, true);
      K47ShowValueAsText(mirror);
    }
  }

  // A change with no Begin before it goes out as Single. A drag gives Begin, then Perform for the
  // changes while dragControl_ is set, then End.
  int32_t gesture = kQvGestureSingle;
  if (code == kZqNotifyValueChangeBegin) {
    gesture = kQvGestureBegin;
    // Set before the editor is called, so that values arriving during the send cannot move the
    // control under the user's hand; UpdateControl checks it.
    dragControl_ = sender;
  } else if (code == kZqNotifyValueChangeEnd) {
    gesture = kQvGestureEnd;
    dragControl_ = nullptr;
  } else if (dragControl_) {
    gesture = kQvGesturePerform;
  }
  const TorsaCore_Param_Value value = ValueOf(sender);
  QvVarnholtPluginEditor* editor = GetEditor();
  // Tested only now, so that an End clears dragControl_ even when there is no editor.
  if (!editor) return;
  if (!editor->SetParameter(gesture, pid, &value)) PostSetFailure();

  // The engine clears a channel's Mute when its Solo goes on.
  const int32_t mute = QvSoloToMuteParamId(static_cast<uint32_t>(pid));
  // Read after the send, since the send is what changes the Mute. A negative id means the
  // parameter has no Mute to follow, and switching a Solo off reads nothing.
  if (code == kZqNotifyUserValueChange && mute >= 0 && sender->GetValue() != 0) {
    ReadAndUpdate(static_cast<uint32_t>(mute), true);
  }
}

// Makes field the one shown field, or none when it is null. With delayed set, a null leaves the
// current field to the timer, as when the pointer passes over a control that has no field.
void K47ParamViewController::ShowValueField(ZqWidget* field, bool delayed) {
  if (field && !K47IsHoverField(field)) field = nullptr;
  if (auto* text = dynamic_cast<ZqTextWidget*>(field)) {
    const char* shown = text->GetText();
    // An empty text would show as a bare frame, so such a field is treated as no field.
    if (!shown || !*shown) field = nullptr;
  }
  // Also true when both are null; then there is nothing to hide and the timer is only stopped.
  if (field == shownField_) {
    StopHoverTimer();
    return;
  }
  if (shownField_) {
    if (delayed && !field) {
      StartHoverTimer();
      return;
    }
    StopHoverTimer();
    if (!TextEditOpen(shownField_)) HideValueField();
  }
  if (!field) return;
  field->SetVisible(true, true);
  field->SyncLayerVisibility();
  shownField_ = field;
}

// Stops the timer first, so a pending one does not fire for a field already gone.
void K47ParamViewController::HideValueField() {
  StopHoverTimer();
  if (!shownField_) return;
  shownField_->SetVisible(false, true);
  shownField_->SyncLayerVisibility();
  shownField_ = nullptr;
}

void K47ParamViewController::StartHoverTimer() {
  if (hoverTimer_) hoverTimer_->Start();
}

void K47ParamViewController::StopHoverTimer() {
  if (hoverTimer_) hoverTimer_->Stop();
}
