// The cabinet view's input: pad drags and typed readouts as edits, the
// readout pair on hover, clicks on the cabinet's name and on the pads, the
// previous and next buttons, and the view's life.
#include "app/product/qv_product_events.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_xy_widget.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/cabinet/k47_cab_view_controller.h"
#include "ui/views/cabinet/k47_view_edits.h"
#include "ui/views/param/k47_param_properties.h"
#include "ui/widgets/k47_cab_widget.h"

namespace {

constexpr const char* kPlacementFailed = "Failed to set mic position and/or distance.";

uint8_t ClickModifiers(void* data) {
  // A click that brings no data counts as one without modifiers, so on the cabinet's name it opens
  // the picker.
  return data ? static_cast<const ZqClickData*>(data)->modifiers : 0;
}

// Program changes are left out on purpose: refreshes, and the mirroring between pad and readout,
// use that code and would otherwise be written back to the engine.
bool IsValueChange(ZqNotifyCode code) {
  return code == kZqNotifyValueChangeBegin || code == kZqNotifyUserValueChange ||
         code == kZqNotifyValueChangeEnd;
}

// The fallback is used only when no default can be had. A default that is not a float is read as
// an integer and converted.
float DefaultFloat(uint32_t id, float fallback) {
  TorsaCore_Param_Value v{};
  if (QvGetDefaultParamValue(id, &v) < 0) return fallback;
  return v.type == 3 ? v.value.f : static_cast<float>(v.value.i);
}

}  // namespace

void K47CabViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                               void* context) {
  // Messages without a sender, or from the view's own root, go straight to the base class.
  if (sender && sender != GetWidget()) {
    const int32_t pad = PadChannel(sender);
    const int32_t readout = ReadoutChannel(sender);
    if (IsValueChange(code)) {
      // Pads come first because one pad drives two parameters and needs a pair edit; another
      // sender is written only if it carries a parameter id, as the readouts do from SetUpMicPad.
      if (pad >= 0) {
        WritePad(pad, code);
      } else if (K47GetParamId(sender) != -1) {
        WriteReadout(sender, code);
      }
    }
    // Both kinds of change move the followers, so readouts and stand keep up with a drag as well
    // as with values set by code.
    if (pad >= 0 && (code == kZqNotifyUserValueChange || code == kZqNotifyProgramValueChange)) FollowPad(pad);
    if (readout >= 0 && code == kZqNotifyUserValueChange) {
      if (ZqXYWidget* target = pads_[readout]) {
        const bool position = sender == PositionReadout(readout);
        ZqWidget* axis = position ? target->GetXValueWidget() : target->GetYValueWidget();
        // The step goes over unchanged, as both sides have the same range. Sent as a program
        // change, it moves the thumb without a second edit through WritePad.
        axis->SetValue(sender->GetValue(), kZqNotifyProgramValueChange, true);
        target->Invalidate();
        FollowPad(readout);
      }
    }
    if (code == kZqNotifyMouseEnter) {
      if (readout >= 0) {
        // Stops a hide started by leaving the pad, so the pointer can cross from the pad to a
        // readout before the pair disappears.
        if (readoutTimer_) readoutTimer_->Stop();
      } else if (pad >= 0) {
        ShowMicControls(pad, true);
      }
    } else if (code == kZqNotifyMouseLeave && pad >= 0 && pad == shownChannel_) {
      ShowMicControls(-1, true);
    } else if (code == kZqNotifyLeftPress) {
      const bool alt = IsAltOnly(ClickModifiers(data));
      if (sender == cabName_) {
        if (alt) {
          ResetCabinet();
        } else {
          OpenPicker();
        }
      } else if (alt && pad >= 0) {
        ResetPlacement(pad);
      }
    } else if (code == kZqNotifyButtonPressed) {
      const auto id = static_cast<uint32_t>(sender->GetId());
      if (id == ZqFourCC("NCAB")) {
        StepCabinet(true);
      } else if (id == ZqFourCC("PCAB")) {
        StepCabinet(false);
      }
    }
  }
  K47ParamViewController::HandleWidgetMessage(code, sender, data, context);
}

// One gesture spans two parameters: it opens on the position and closes on the distance. A begin
// sends 7 then 8, each change 8 and 8, the end 8 then 9, so the host sees one begin and one end
// for the pair.
void K47CabViewController::WritePad(int32_t channel, ZqNotifyCode code) {
  ZqXYWidget* pad = pads_[channel];
  const bool begin = code == kZqNotifyValueChangeBegin;
  const bool end = code == kZqNotifyValueChangeEnd;
  if (begin) gestureControl_ = pad;
  if (end) gestureControl_ = nullptr;
  const float position = pad->GetXValueWidget()->GetNormalizedValue();
  const float distance = pad->GetYValueWidget()->GetNormalizedValue();
  const bool a = Write(begin ? kPairBegin : kPairPerform, kPositionIds[channel], position);
  const bool b = Write(end ? kPairEnd : kPairPerform, kDistanceIds[channel], distance);
  // The results are kept apart so that the distance is written even if the position was refused; a
  // single message covers both.
  if (!a || !b) K47PostEditFailure(GetApp(), kPlacementFailed);
  // Called only at the two ends of a drag, with true at the begin and false at the end.
  if (picture_ && (begin || end)) picture_->SetMicDragActive(begin);
}

void K47CabViewController::WriteReadout(ZqWidget* readout, ZqNotifyCode code) {
  int32_t gesture = kQvGestureSingle;
  if (code == kZqNotifyValueChangeBegin) {
    gesture = kQvGestureBegin;
    gestureControl_ = readout;
  } else if (code == kZqNotifyValueChangeEnd) {
    gesture = kQvGestureEnd;
    gestureControl_ = nullptr;
  } else if (gestureControl_) {
    gesture = kQvGesturePerform;
  }
  const auto id = static_cast<uint32_t>(K47GetParamId(readout));
  if (!Write(gesture, id, readout->GetNormalizedValue())) K47PostEditFailure(GetApp(), kPlacementFailed);
}

void K47CabViewController::SetReadoutsVisible(int32_t channel, bool visible) {
  for (ZqWidget* readout : {PositionReadout(channel), DistanceReadout(channel)}) {
    if (!readout) continue;
    readout->SetVisible(visible, true);
    readout->SyncLayerVisibility();
    // The linked widget is hidden along with its readout but not shown with it; showing the pair
    // again leaves it hidden.
    if (visible) continue;
    if (ZqWidget* link = readout->GetValueLink()) {
      link->SetVisible(false, true);
      link->SyncLayerVisibility();
    }
  }
}

// The delay applies to hiding only. With channel 0 shown, (-1, true) just starts the timer, (-1,
// false) hides at once, (1, true) swaps the pairs at once, and (0, true) cancels a pending hide.
// At most one pair is shown, and shownChannel_ names it, or is -1.
void K47CabViewController::ShowMicControls(int32_t channel, bool delayed) {
  YqBasicTimer2* timer = readoutTimer_;
  if (shownChannel_ != -1 && channel != shownChannel_) {
    if (delayed && channel == -1) {
      if (timer) timer->Start();
      return;
    }
    if (timer) timer->Stop();
    ZqWidget* view = GetWidget();
    // An open text entry is closed while its readout is still visible, before the pair is hidden.
    if (ZqRootWidget* root = view ? view->GetRoot() : nullptr) root->Dismiss(kZqDismissTextEntry);
    SetReadoutsVisible(shownChannel_, false);
    shownChannel_ = -1;
  }
  if (channel == -1) return;
  if (channel == shownChannel_) {
    if (timer) timer->Stop();
    return;
  }
  SetReadoutsVisible(channel, true);
  shownChannel_ = channel;
}

void K47CabViewController::OnTimerFired(YqBasicTimer2* timer) {
  if (timer && timer == readoutTimer_) {
    // Must be the undelayed call, as a delayed one would only start the timer again and the pair
    // would never go.
    ShowMicControls(-1, false);
    return;
  }
  K47ParamViewController::OnTimerFired(timer);
}

// The position goes to the cabinet's dustcap edge, not to the parameter's own default: a record
// with 0.23 gives 0.23, and an unknown cabinet gives 0, the centre. The distance takes its
// default, or 1 inch if there is none.
void K47CabViewController::ResetPlacement(int32_t channel) {
  const K47CabRecord* cab = FindCabRecord(ReadInt(kCabinetId));
  const float dust = cab ? cab->dustcap : 0.0f;
  const float distance = DefaultFloat(kDistanceIds[channel], 1.0f);
  bool ok = Write(kPairBegin, kPositionIds[channel], dust);
  // The write stands to the left of the && so that it runs even after an earlier failure; the
  // other way round, a refused begin would also skip the write that ends the gesture.
  ok = Write(kPairPerform, kPositionIds[channel], dust) && ok;
  ok = Write(kPairPerform, kDistanceIds[channel], distance) && ok;
  ok = Write(kPairEnd, kDistanceIds[channel], distance) && ok;
  if (!ok) K47PostEditFailure(GetApp(), kPlacementFailed);
  RefreshCabinet();
}

void K47CabViewController::ResetCabinet() {
  TorsaCore_Param_Value value{};
  QvVarnholtPluginEditor* editor = GetEditor();
  const bool known = QvGetDefaultParamValue(kCabinetId, &value) >= 0;
  // Evaluated left to right, so nothing is sent without a default or an editor. The default goes
  // out with its own type, unlike in Write, which turns values into floats.
  if (!known || !editor ||
      !editor->SetParameter(kQvGestureSingle, static_cast<int32_t>(kCabinetId), &value)) {
    K47PostEditFailure(GetApp(), "Failed to set cabinet model.");
  }
  RefreshCabinet();
}

void K47CabViewController::StepCabinet(bool backwards) {
  // A picker built by this call has already selected the current cabinet, so even the first step
  // starts from there.
  GetPicker().StepSelection(backwards);
}

void K47CabViewController::OpenPicker() {
  GetPicker().ShowPicker();
}

void K47CabViewController::ViewWillAppear() {
  // Hidden at once, since a delayed hide would leave the pair from an earlier showing visible for
  // a moment.
  ShowMicControls(-1, false);
  RefreshCabinet();
  ShowValueField(nullptr, false);
  RefreshAll(false);
}

void K47CabViewController::ViewWillDisappear() {
  ShowMicControls(-1, false);
  ShowValueField(nullptr, false);
}

void K47CabViewController::HandleUIEvent(const QvUIEvent& event) {
  if (event.code == kQvEventPresetChanged) {
    ShowMicControls(-1, false);
    RefreshCabinet();
  } else if (event.code == kQvEventParameterSelected) {
    const uint32_t id = event.payload.ToUInt32();
    // The range takes in both channels' blocks, 0x400 and 0x500, so source, microphone, position,
    // distance and angle all lead to a refresh. Unlike a preset change, this leaves the readouts
    // up.
    if ((id >= 0x400 && id <= 0x5FF) || id == kCabinetId) RefreshCabinet();
  }
  // The embedded picker is no child controller: its events come from here.
  if (picker_) picker_->HandleUIEvent(event);
  K47ParamViewController::HandleUIEvent(event);
}
