/*
 * Runs the processor's tuner while the popup is shown and draws its readings. ViewWillAppear
 * restores the preferences, switches the tuner on and, if that is accepted, starts the timer.
 * Timer messages arrive in HandleWidgetMessage, whose Refresh takes one filtered sample and hands
 * it to ShowReading or ShowEmptyReading. ViewDidDisappear switches mute and tuner off and stops
 * the timer. Widget pointers are looked up once in the constructor and may be null, so they are
 * checked before use.
 */
#include "ui/views/tuner/k47_popup_tuner_view_controller.h"

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_state_style.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/timers/yq_basic_timer.h"
#include "ui/views/tuner/k47_tuner_reading.h"
#include "ui/widgets/k47_popup_panel_widget.h"
#include "ui/widgets/k47_product_colors.h"
#include "ui/widgets/k47_tuner_needle.h"
#include "ui/widgets/k47_tuner_note.h"
#include "ui/widgets/k47_tuner_note_deviation.h"
#include "ui/widgets/k47_tuner_strobe.h"

namespace {

// The id is a four-character literal: char[5] leaves room for the terminating null, so a literal
// of another length does not compile. A missing widget, or one that is not a T, gives null, and
// the callers carry on without it.
template <class T>
T* FindIn(ZqWidget* content, const char (&id)[5]) {
  return content ? dynamic_cast<T*>(content->FindWidgetById(static_cast<int32_t>(ZqFourCC(id)))) : nullptr;
}

// A preference as the processor takes it: integers as int, bools as bool,
// floats as float.
bool ToParamValue(const QvVariant& v, TorsaCore_Param_Value* out) {
  *out = TorsaCore_Param_Value{};
  switch (v.GetType()) {
    case kQvVariantBool:
      out->type = kQvValueBool;
      out->value.b = v.ToBool() ? 1 : 0;
      return true;
    case kQvVariantFloat:
      out->type = kQvValueFloat;
      out->value.f = v.GetFloat();
      return true;
    case kQvVariantInt8:
    case kQvVariantUInt8:
    case kQvVariantInt16:
    case kQvVariantUInt16:
    case kQvVariantInt32:
    case kQvVariantUInt32:
    case kQvVariantInt64:
    case kQvVariantUInt64:
      out->type = kQvValueInt;
      out->value.i = v.ToInt32();
      return true;
    // Other types are refused, which Send turns into its -1.
    default:
      return false;
  }
}

// The reference the preferences dialog would write back: out of range (or
// no number) is 440 Hz.
QvVariant ReferenceToSend(const QvVariant& preference) {
  // Relies on the numeric types standing no later than float in the enum. Both limits are allowed:
  // 480 passes, 481 becomes 440. An accepted preference is returned as it is, so 441.5 still goes
  // out as a float.
  const bool number = preference.GetType() <= kQvVariantFloat;
  const double hz = preference.GetType() == kQvVariantFloat ? preference.GetFloat() : preference.ToInt64();
  if (!number || hz < K47PopupTunerViewController::kMinReference ||
      hz > K47PopupTunerViewController::kMaxReference)
    return QvVariant(int32_t{K47PopupTunerViewController::kDefaultReference});
  return preference;
}

// The on state as a plain face in the tuner colour, whatever picture the
// skin gave it.
void PlainOnState(ZqButtonBase* button) {
  const ZqStateStyle& active = button->GetActiveState();
  button->SetActiveState(ZqFill(kK47TunerColor), active.textColor, active.borderColor, false);
}

}  // namespace

// Finds and colours the widgets and leaves the displays empty. Nothing is sent to the processor
// until the popup is shown.
K47PopupTunerViewController::K47PopupTunerViewController(QvApp* app)
    : K47PopupViewController(app, kPanelFile) {
  ZqWidget* content = GetContent();
  type_ = FindIn<ZqRadioWidget>(content, "TYPE");
  mute_ = FindIn<ZqToggleWidget>(content, "MUTE");
  needle_ = FindIn<K47TunerNeedle>(content, "NEDL");
  strobe_ = FindIn<K47TunerStrobe>(content, "STRB");
  note_ = FindIn<K47TunerNote>(content, "NOTE");
  if (ZqWidget* frame = GetWidget()) {
    // The frame owns the timer, so there is no delete here. Without a frame timer_ stays null and
    // ViewWillAppear returns before sending anything.
    timer_ = new YqBasicTimer(frame, kRefreshMs, true);
    timer_->SetMessage(static_cast<int32_t>(kRefreshMessage));
  }
  if (ZqWidget* tuner = content ? content->FindWidgetById(static_cast<int32_t>(ZqFourCC("TUNR"))) : nullptr)
    tuner->SetBorderColor(kK47TunerFrameColor, false);
  if (mute_) {
    mute_->SetBorderColor(kK47TunerFrameColor, false);
    PlainOnState(mute_);
  }
  // type_ is tested first because the button count is read through it. Colouring stops after two
  // buttons, the needle and the strobe choice.
  for (int32_t i = 0; type_ && i < 2 && i < type_->GetButtonCount(); ++i) {
    ZqRadioButtonWidget* button = type_->GetButton(i);
    if (!button) continue;
    button->SetFillColor(kK47TunerFrameColor, false);
    button->Label().SetColor(kK47TunerColor, false);
    PlainOnState(button);
  }
  ShowEmptyReading();
}

void K47PopupTunerViewController::ShowBelow(ZqWidget* anchor) {
  ZqWidget* widget = GetWidget();
  ZqRootWidget* root = GetRoot();
  if (!widget || !root || !anchor) return;
  // The arrow offset is added to the arrow and taken from the left edge, so the two cancel. For an
  // anchor at x 500, 60 wide, and a frame 200 wide, the arrow stands at 120 and left is 530 - 100
  // - 20 = 410, which puts the tip at 530, the anchor's centre.
  const int32_t halfWidth = widget->GetBounds().Width() / 2;
  if (K47PopupPanelWidget* frame = GetFrame()) {
    frame->SetTitle("", 0);
    frame->SetArrow(halfWidth + kArrowOffset);
  }
  if (root->GetTopLayer()) root->PopLayer();
  // A popped layer keeps its children until it is deleted after the event.
  if (ZqWidget* old = widget->GetOuterWidget()->GetDirectParent()) old->RemoveChild(widget, false);
  const ZqPoint at = anchor->GetOriginInRoot();
  const ZqRect& a = anchor->GetBounds();
  const ZqRect& own = widget->GetBounds();
  const int32_t left = at.x + a.Width() / 2 - halfWidth - kArrowOffset;
  widget->SetBounds(ZqRect::FromSize(left, at.y + a.Height(), own.Width(), own.Height()), true);
  // This path pushes the layer itself, so it also makes the appearance calls; ViewWillAppear is
  // what starts the tuner and the timer.
  ViewWillAppear();
  root->PushLayerWithContent(widget, ZqLayerTransition(), kShadeLayerFlags, kShade);
  ViewDidAppear();
}

// The widgets go with the frame, so the borrowed pointers are dropped together. Later calls find
// null and skip the displays and the timer.
void K47PopupTunerViewController::WidgetWillBeDestroyed() {
  timer_ = nullptr;  // goes with the frame
  mute_ = nullptr;
  type_ = nullptr;
  needle_ = nullptr;
  strobe_ = nullptr;
  note_ = nullptr;
}

// Gives -1 when the app is of another class, when there is no editor or bridge, or when the
// value's type has no parameter form. Callers look only at the sign, so these cases count as a
// refusal by the processor.
int32_t K47PopupTunerViewController::Send(int32_t id, const QvVariant& value) {
  QvVarnholtApp* app = dynamic_cast<QvVarnholtApp*>(GetApp());
  QvVarnholtPluginEditor* editor = app ? app->GetPluginEditor() : nullptr;
  QvVarnholtPluginProcessorBridge* bridge = editor ? editor->GetBridge() : nullptr;
  TorsaCore_Param_Value v{};
  if (!bridge || !ToParamValue(value, &v)) return -1;
  return bridge->SetParameter(id, &v, kRequestKind);
}

void K47PopupTunerViewController::PostFailure(const QvString& text, int32_t error) {
  if (!GetApp()) return;
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("text") = QvVariant::FromCString(text.CStr());
  payload.Member("error") = QvVariant(error);
  GetApp()->PostUIEvent(QvUIEvent(kQvEventStatusMessage, payload));
}

void K47PopupTunerViewController::ViewWillAppear() {
  QvApp* app = GetApp();
  if (!timer_ || !app) return;
  if (type_) {
    QvVariant type;
    app->GetPreference(type, "TunerType", QvVariant(int32_t{0}));
    // Sent with the user-change code on purpose: HandleWidgetMessage swaps needle and strobe only
    // for that code, so a restored type takes the same path as a click.
    type_->InvalidateValue();
    type_->SetValue(type.ToInt32(), kZqNotifyUserValueChange, false);
  }
  QvVariant mute;
  app->GetPreference(mute, "TunerMute", QvVariant(true));
  // The program-change code keeps this out of the user branch of HandleWidgetMessage, which would
  // send the mute before the tuner has been started.
  if (mute_) mute_->SetValue(mute.ToBool() ? 1 : 0, kZqNotifyProgramValueChange, true);
  QvVariant reference;
  app->GetPreference(reference, "TunerReferenceFreq", QvVariant(int32_t{kDefaultReference}));

  // The tuner goes first because the rest depends on its result: after a refusal neither mute nor
  // reference is sent and the timer stays stopped, so the output is not muted for a tuner that
  // does not run.
  const int32_t started = Send(kQvIdTuner, QvVariant(true));
  if (started < 0) {
    running_ = false;
    QvVarnholtApp* product = dynamic_cast<QvVarnholtApp*>(app);
    const QvString text =
        product ? product->GetErrorStrings().GetString("tuner.err.start", "Failed to start tuner.")
                : QvString("Failed to start tuner.");
    PostFailure(text, started);
    return;
  }
  Send(kQvIdMute, mute);
  Send(kQvIdTunerReference, ReferenceToSend(reference));
  timer_->Start();
  running_ = true;
}

// Sent without looking at running_, so it also happens after a refused start. The results are
// ignored, and the timer may already have gone with the frame.
void K47PopupTunerViewController::ViewDidDisappear() {
  Send(kQvIdMute, QvVariant(false));
  Send(kQvIdTuner, QvVariant(false));
  if (timer_) timer_->Stop();
  running_ = false;
}

// Button 1 is the strobe. Without the radio the needle counts as the active display.
bool K47PopupTunerViewController::StrobeShown() const {
  return type_ && type_->GetValue() == 1;
}

void K47PopupTunerViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                      void* context) {
  // The null test on sender matters: mute_ may be null too, and a message without a sender would
  // then match it.
  if (code == kZqNotifyUserValueChange && sender && sender == mute_) {
    const bool on = mute_->GetValue() != 0;
    const int32_t result = Send(kQvIdMute, QvVariant(on));
    // Only a failed switch to mute is reported; the toggle keeps the state the user gave it.
    if (result < 0 && on) PostFailure("Failed to mute tuner.", result);
  } else if (code == kZqNotifyUserValueChange && sender && sender == type_) {
    if (needle_) needle_->SetVisible(type_->GetValue() == 0, true);
    if (strobe_) strobe_->SetVisible(type_->GetValue() == 1, true);
  } else if (code == kRefreshMessage || code == YqBasicTimer::kDefaultMessage) {
    Refresh();
  }
  K47PopupViewController::HandleWidgetMessage(code, sender, data, context);
}

// Each call with a reading moves the shared smoother one step, so extra calls make the shown
// deviation settle faster than the timer alone would.
void K47PopupTunerViewController::Refresh() {
  QvVarnholtApp* app = dynamic_cast<QvVarnholtApp*>(GetApp());
  if (!app) return;
  // The IO bar's timer keeps the record fresh.
  int32_t note = -1;
  int32_t deviation = 0;
  if (K47SampleTuner(app->GetRealTimeStatus(), &note, &deviation) < 0) {
    ShowEmptyReading();
  } else {
    ShowReading(note, deviation);
  }
}

void K47PopupTunerViewController::ShowEmptyReading() {
  if (note_) {
    note_->SetValue(K47TunerNote::kNoNote, kZqNotifyProgramValueChange, true);
    for (K47TunerNoteDeviation* indicator : {note_->GetSharp(), note_->GetFlat()}) {
      if (!indicator) continue;
      indicator->SetVisible(false, true);
      indicator->SetValue(0, kZqNotifyProgramValueChange, true);
    }
  }
  // Only the display picked by type_ is cleared; the other is hidden and keeps its last value.
  if (StrobeShown()) {
    if (!strobe_) return;
    for (int32_t i = 0; i < K47TunerStrobe::kBandCount; ++i) {
      if (ZqWidget* band = strobe_->GetBand(i)) band->SetVisible(false, true);
    }
    strobe_->SetValue(0, kZqNotifyProgramValueChange, true);
  } else if (needle_) {
    if (ZqWidget* pointer = needle_->GetPointer()) pointer->SetVisible(false, true);
    needle_->SetValue(0, kZqNotifyProgramValueChange, true);
  }
}

// A record with a good result but no note also comes here. some is then false, which hides the
// indicators and the pointer or bands, though the values are still set.
void K47PopupTunerViewController::ShowReading(int32_t note, int32_t d) {
  const bool some = note != K47TunerNote::kNoNote;
  if (note_) {
    note_->SetValue(note, kZqNotifyProgramValueChange, true);
    if (K47TunerNoteDeviation* sharp = note_->GetSharp()) {
      // The two ranges overlap by kCloseDeviation on each side of zero: 15 lights both indicators,
      // 25 only the sharp one and -30 only the flat one.
      sharp->SetVisible(some && d >= -kCloseDeviation, true);
      sharp->SetValue(d, kZqNotifyProgramValueChange, true);
    }
    if (K47TunerNoteDeviation* flat = note_->GetFlat()) {
      flat->SetVisible(some && d <= kCloseDeviation, true);
      flat->SetValue(d, kZqNotifyProgramValueChange, true);
    }
  }
  if (StrobeShown()) {
    if (!strobe_) return;
    for (int32_t i = 0; i < K47TunerStrobe::kBandCount; ++i) {
      if (ZqWidget* band = strobe_->GetBand(i)) band->SetVisible(some, true);
    }
    strobe_->SetValue(d, kZqNotifyProgramValueChange, true);
  } else if (needle_) {
    if (ZqWidget* pointer = needle_->GetPointer()) pointer->SetVisible(some, true);
    needle_->SetValue(d, kZqNotifyProgramValueChange, true);
  }
}
