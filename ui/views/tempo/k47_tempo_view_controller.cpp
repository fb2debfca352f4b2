/*
 * Keeps the tempo strip in step with the engine and sends what the user types or taps to the
 * plugin as the preset tempo. Timer ticks reach HandleWidgetMessage and end in Refresh, while user
 * changes from either control go to SetPresetTempo. The two paths meet in mode_, which Refresh
 * compares with the status record to decide whether the controls are enabled and the field
 * rewritten. Refresh writes the field as a program change, a code that HandleWidgetMessage does
 * not take for user input.
 */
#include "ui/views/tempo/k47_tempo_view_controller.h"

#include <cstring>

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/timers/yq_basic_timer.h"
#include "ui/views/param/k47_value_text.h"
#include "ui/widgets/k47_tap_tempo_button.h"

namespace {

// Copying the bits with memcpy avoids the alignment and aliasing trouble of reading the byte
// record through a float pointer.
float LoadFloatLE(const uint8_t* at) {
  const uint32_t bits = QvByteOrder::LoadU32LE(at);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Both controls carry tenths of a BPM; the skin's value is re-set through
// the new mapping so it stays in range.
void SetUpTempoControl(ZqWidget* control) {
  control->SetRange(K47TempoViewController::kValueMinimum, K47TempoViewController::kValueMaximum, false);
  control->SetDisplayMapper(&ZqLinearValueMapper, K47TempoViewController::kMinimumBpm,
                            K47TempoViewController::kMaximumBpm);
  control->SetValue(control->GetValue(), kZqNotifyProgramValueChange, false);
}

}  // namespace

int32_t K47FormatTempo(float bpm, bool, char* text, ZqWidget*, void*) {
  // The comparison is strict: 0.1, zero, negative values and NaN all give the dashes, while 0.11
  // prints as "0.1".
  if (bpm > 0.1f) return K47JoinValueText(text, "", bpm, 1, false, "");
  return K47CopyValueText(text, "--.--");
}

K47TempoViewController::K47TempoViewController(QvApp* app, ZqWidget* panel)
    : QvViewController(app, panel, false) {
  // Without a panel the controls and the timer stay null, so the other methods test them before
  // use.
  if (!panel) return;
  field_ = dynamic_cast<ZqNumberTextEditWidget*>(panel->FindWidgetById(ZqFourCC("TMPO")));
  tap_ = dynamic_cast<K47TapTempoButton*>(panel->FindWidgetById(ZqFourCC("TAPB")));
  if (field_) {
    SetUpTempoControl(field_);
    field_->SetValueFormatter(&K47FormatTempo);
  }
  if (tap_) SetUpTempoControl(tap_);
  if (field_ && tap_) field_->SetValueLink(tap_);
  timer_ = new YqBasicTimer(panel, kRefreshMs, true);
  timer_->SetMessage(static_cast<int32_t>(kRefreshMessage));
}

K47TempoViewController::~K47TempoViewController() {
  // The timer would go on ticking in a panel nobody listens to.
  if (GetWidget()) delete timer_;
}

void K47TempoViewController::WidgetWillBeDestroyed() {
  // Clearing timer_ here also makes the destructor's delete harmless if it runs later.
  delete timer_;
  timer_ = nullptr;
  field_ = nullptr;
  tap_ = nullptr;
}

void K47TempoViewController::ViewWillAppear() {
  Refresh(true);
  if (timer_) timer_->Start();
}

void K47TempoViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                 void* context) {
  // The null test on sender matters because field_ or tap_ may be null too, and a null sender
  // would then match and be dereferenced in SetPresetTempo.
  if (code == kZqNotifyUserValueChange && sender && (sender == field_ || sender == tap_)) {
    SetPresetTempo(sender);
  } else if (code == kRefreshMessage || code == YqBasicTimer::kDefaultMessage) {
    Refresh(false);
  } else {
    QvViewController::HandleWidgetMessage(code, sender, data, context);
  }
}

void K47TempoViewController::SetPresetTempo(ZqWidget* control) {
  QvVarnholtApp* app = dynamic_cast<QvVarnholtApp*>(GetApp());
  QvVarnholtPluginEditor* editor = app ? app->GetPluginEditor() : nullptr;
  TorsaCore_Param_Value value{};
  value.type = kQvValueFloat;
  // The parameter takes BPM, not the control's tenths: a value of 900 is sent as 90.0.
  value.value.f = control->GetDisplayValue();
  if (editor && editor->SetParameter(kQvGestureSingle, kQvIdPresetTempo, &value)) return;
  if (!app) return;
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("text") = QvVariant::FromCString("Failed to set new preset tempo.");
  app->PostUIEvent(QvUIEvent(kQvEventStatusMessage, payload));
}

void K47TempoViewController::Refresh(bool force) {
  QvVarnholtApp* app = dynamic_cast<QvVarnholtApp*>(GetApp());
  if (!app) return;
  // The mode computed below is never kUndecided, so a forced pass always counts as a change and
  // updates the controls.
  if (force) mode_ = kUndecided;
  // Between decisions the IO bar's timer keeps the record fresh.
  if (mode_ == kUndecided) app->RefreshRealTimeStatus();
  const QvRealTimeStatus& status = app->GetRealTimeStatus();
  float tempo = LoadFloatLE(status.bytes + kStatusTempo);
  const Mode mode = status.bytes[kStatusTempoIsPreset] != 0 ? kPresetTempo : kHostTempo;
  const bool changed = mode != mode_;
  if (changed) {
    mode_ = mode;
    // On entering preset mode the stored parameter replaces the record's tempo; a failed read or a
    // non-float value leaves 0.
    if (mode == kPresetTempo) {
      QvVarnholtPluginEditor* editor = app->GetPluginEditor();
      QvVarnholtPluginProcessorBridge* bridge = editor ? editor->GetBridge() : nullptr;
      TorsaCore_Param_Value stored{};
      tempo = 0.0f;
      if (bridge && bridge->GetParameter(kQvIdPresetTempo, &stored) >= 0 && stored.type == kQvValueFloat)
        tempo = stored.value.f;
    }
  }
  // In preset mode the field keeps what the user set.
  if (mode == kPresetTempo && !changed) return;
  const bool preset = mode == kPresetTempo;
  if (field_) {
    field_->SetEnabled(preset, true);
    // Converts BPM back to tenths, so 133.5 becomes 1335.
    field_->SetValue(field_->DisplayToValue(tempo), kZqNotifyProgramValueChange, true);
  }
  if (tap_) tap_->SetEnabled(preset, true);
}
