/*
 * Binds the cabinet area's widgets and draws them from the engine's parameters. The constructor
 * finds the widgets, measures where the stands sit and gives pads and readouts their axes.
 * RefreshCabinet then reads the parameters through the editor, looks up the cabinet's record and
 * calls RefreshChannel for both channels; that places the thumb and its travel area, sets the
 * pad's values and ends in FollowPad, which moves the readouts and the stand. Values set here go
 * out as program changes, which the input side does not write back to the engine.
 */
#include "ui/views/cabinet/k47_cab_view_controller.h"

#include <cmath>
#include <cstring>

#include "app/product/qv_product_events.h"
#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_xy_widget.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/cabinet/k47_view_edits.h"
#include "ui/views/param/k47_param_properties.h"
#include "ui/views/param/k47_value_field.h"
#include "ui/views/param/k47_value_text.h"
#include "ui/widgets/k47_cab_widget.h"

namespace {

// Holds until the first RefreshCabinet puts the current cabinet's own dustcap value on the
// readouts.
constexpr float kDefaultDust = 0.23f;
// The display value whose text is the widest a position readout shows.
constexpr float kWidestPosition = 2.3f;
// Pixels by which an angled microphone's stand is shifted: 24 to the left on the left pad, 24 to
// the right on the right pad, and 5 down on both.
constexpr int32_t kAngleShiftX = 24;
constexpr int32_t kAngleShiftY = 5;

// The values at the lowest and the highest step of an axis; low may be the larger number, which
// makes the axis run backwards.
struct AxisEnds {
  float low, high;
};

// Left pad: the edge on the left. Right pad: the edge on the right.
AxisEnds PositionValueEnds(bool left) {
  // Step 25 of 100 is 0.75 on the left pad and 0.25 on the right one, so equal parameter values
  // lie mirrored on the two pads.
  return left ? AxisEnds{1.0f, 0.0f} : AxisEnds{0.0f, 1.0f};
}
AxisEnds PositionDisplayEnds(bool left) {
  return left ? AxisEnds{10.0f, 0.0f} : AxisEnds{0.0f, 10.0f};
}

// Parameter value and shown value must run the same way. With both reversed on the left, step 25
// writes 0.75 and reads 7.5.
void SetPositionAxis(ZqWidget* w, bool left) {
  const AxisEnds v = PositionValueEnds(left);
  const AxisEnds d = PositionDisplayEnds(left);
  w->SetNormalizedMapper(ZqLinearValueMapper, v.low, v.high);
  w->SetDisplayMapper(ZqLinearValueMapper, d.low, d.high);
}

// Both mappers work in inches, so the normalized value written to the engine is the distance
// itself: step 8 is 12 - 8 * 0.25 = 10 inches, step 44 is 1 inch.
void SetDistanceAxis(ZqWidget* w) {
  w->SetRange(0, K47CabViewController::kDistanceSteps, false);
  w->SetNormalizedMapper(ZqLinearValueMapper, 12.0f, 1.0f);
  w->SetDisplayMapper(ZqLinearValueMapper, 12.0f, 1.0f);
  w->SetValueFormatter(K47CabViewController::FormatMicDistance);
}

void SetParamProperties(ZqWidget* w, uint32_t id) {
  w->SetProperty(kK47PropertyParamId, ZqVariant::FromInt32(static_cast<int32_t>(id)));
  w->SetProperty(kK47PropertyParamKind, ZqVariant::FromInt32(3));
}

void SetShown(ZqWidget* w, bool shown) {
  // A widget already in the wanted state is left alone, so repeated refreshes cost no layer work;
  // null is accepted, as lookups by id may fail.
  if (!w || w->IsVisibleInTree(false) == shown) return;
  w->SetVisible(shown, true);
  w->SyncLayerVisibility();
}

}  // namespace

K47CabViewController::K47CabViewController(QvApp* app, ZqWidget* widget)
    : K47ParamViewController(app, widget, kNoGroup, nullptr, 0) {
  cabLabel_ = Find("CLAB");
  micLabel_ = Find("MNCC");
  cabName_ = dynamic_cast<ZqTextWidget*>(Find("MNUC"));
  picture_ = dynamic_cast<K47CabWidget*>(Find("CABI"));
  pads_[0] = dynamic_cast<ZqXYWidget*>(Find("MICL"));
  pads_[1] = dynamic_cast<ZqXYWidget*>(Find("MICR"));
  stands_[0] = dynamic_cast<ZqImageWidget*>(Find("STNL"));
  stands_[1] = dynamic_cast<ZqImageWidget*>(Find("STNR"));
  readouts_[kPositionL] = Find("PPSL");
  readouts_[kPositionR] = Find("PPSR");
  readouts_[kDistanceL] = Find("PDSL");
  readouts_[kDistanceR] = Find("PDSR");
  shownChannel_ = -1;
  if (widget) readoutTimer_ = new YqBasicTimer2(widget, this, kHoverTimerId, kHoverDelayMs, true);
  for (ZqWidget* readout : readouts_) {
    if (!readout) continue;
    readout->SetVisible(false, false);
    if (ZqWidget* link = readout->GetValueLink()) link->SetVisible(false, false);
  }
  // Measured before any refresh changes a pad's rectangle or moves a stand, since FollowPad adds
  // these offsets back to the pad's current place.
  MeasureStandOffsets(0);
  MeasureStandOffsets(1);
  SetUpMicPad(pads_[0], true);
  SetUpMicPad(pads_[1], false);
}

K47CabViewController::~K47CabViewController() {
  // Null after WidgetWillBeDestroyed has run, and deleting null does nothing; otherwise the timer
  // is freed here.
  delete readoutTimer_;
}

K47CabSelectViewController& K47CabViewController::GetPicker() {
  if (!picker_) {
    picker_ = std::make_unique<K47CabSelectViewController>(GetApp(), this);
    // RefreshCabinet passes over a picker that does not exist, so a new one has to fetch the
    // current cabinet itself before it is stepped or shown.
    picker_->SyncSelection();
  }
  return *picker_;
}

void K47CabViewController::WidgetWillBeDestroyed() {
  // The timer stands on the view's root and goes before the view does.
  delete readoutTimer_;
  // Cleared so that the destructor does not delete it a second time and ShowMicControls passes
  // over it.
  readoutTimer_ = nullptr;
  K47ParamViewController::WidgetWillBeDestroyed();
}

// The array reference takes exactly four characters and the terminator, so an id of another length
// does not compile.
ZqWidget* K47CabViewController::Find(const char (&id)[5]) const {
  ZqWidget* view = GetWidget();
  return view ? view->FindWidgetById(static_cast<int32_t>(ZqFourCC(id))) : nullptr;
}

int32_t K47CabViewController::PadChannel(const ZqWidget* widget) const {
  // Without this test a null sender would match a pad that was not found, as its entry is null
  // too.
  if (!widget) return -1;
  if (widget == pads_[0]) return 0;
  return widget == pads_[1] ? 1 : -1;
}

int32_t K47CabViewController::ReadoutChannel(const ZqWidget* widget) const {
  if (!widget) return -1;
  if (widget == readouts_[kPositionL] || widget == readouts_[kDistanceL]) return 0;
  if (widget == readouts_[kPositionR] || widget == readouts_[kDistanceR]) return 1;
  return -1;
}

void K47CabViewController::MeasureStandOffsets(int32_t channel) {
  ZqXYWidget* pad = pads_[channel];
  ZqImageWidget* stand = stands_[channel];
  if (!pad || !stand) return;
  // The pad rectangle's corner is its margins, or the thumb's hot spot
  // where a margin is left to the thumb.
  const ZqRect travel = pad->GetPadRect();
  const ZqRect padAt = pad->GetOuterBoundsInParent();
  const ZqRect standAt = stand->GetOuterBoundsInParent();
  // With the stand at 130, the pad at 100 and the travel area 10 inside it, the offset is 130 - 10
  // - 100 = 20. It stays the same when the travel area changes with the cabinet.
  standOffsets_[2 * channel] = standAt.left - travel.left - padAt.left;
  standOffsets_[2 * channel + 1] = standAt.top - travel.top - padAt.top;
}

void K47CabViewController::SetUpMicPad(ZqXYWidget* pad, bool left) {
  if (!pad) return;
  ZqWidget* x = pad->GetXValueWidget();
  x->SetRange(0, kPositionSteps, false);
  x->SetValue(x->GetValue(), kZqNotifyProgramValueChange, false);
  SetPositionAxis(x, left);
  x->SetValueFormatter(FormatMicPosition);
  const int32_t channel = left ? 0 : 1;
  if (ZqWidget* readout = PositionReadout(channel)) {
    SetParamProperties(readout, kPositionIds[channel]);
    readout->SetRange(0, kPositionSteps, false);
    SetPositionAxis(readout, left);
    readout->SetValueFormatter(FormatMicPosition);
    // Has to be set before the sample text below is formatted, because the formatter reads it from
    // the readout.
    readout->SetProperty(kDustProperty, ZqVariant::FromFloat(kDefaultDust));
    if (dynamic_cast<ZqTextWidget*>(readout)) {
      char widest[32] = {};
      // 2.3 is ten times the default 0.23, so the formatter returns "Dustcap Edge" rather than a
      // number, and the field is fitted to that text. Changing one of the two constants alone
      // would fit it to a plain number.
      FormatMicPosition(kWidestPosition, true, widest, readout, nullptr);
      K47StyleHoverField(readout, true);
      K47FitValueField(readout, widest);
    }
  }
  SetDistanceAxis(pad->GetYValueWidget());
  if (ZqWidget* readout = DistanceReadout(channel)) {
    SetParamProperties(readout, kDistanceIds[channel]);
    SetDistanceAxis(readout);
    if (dynamic_cast<ZqTextWidget*>(readout)) {
      K47StyleHoverField(readout, true);
      K47FitValueField(readout, nullptr);
    }
  }
}

// Names three places and prints the rest as a number. With dust at 0.23, 2.3 gives "Dustcap Edge",
// while 2.2 is 0.1 away and stays a number. The ends are tested first, so they win where the
// dustcap edge lies on one of them.
int32_t K47CabViewController::FormatMicPosition(float value, bool, char* out, ZqWidget* widget, void*) {
  float dust = 0.0f;
  if (widget) {
    const ZqVariant& d = widget->GetProperty(kDustProperty);
    if (d.Type() == kZqVariantFloat) dust = d.Float();
  }
  if (value < 0.0001f) return K47CopyValueText(out, "Center");
  if (value > 9.9999f) return K47CopyValueText(out, "Edge");
  // One pad step is 0.1 on this scale, so a tolerance of half a step lets at most the nearest step
  // take the name.
  if (std::fabs(value - 10.0f * dust) < 0.05f) return K47CopyValueText(out, "Dustcap Edge");
  return K47JoinValueText(out, "", value, 1, false, "");
}

int32_t K47CabViewController::FormatMicDistance(float value, bool withUnit, char* out, ZqWidget*, void*) {
  return K47JoinValueText(out, "", value, 2, false, withUnit ? " \"" : "");
}

TorsaCore_Param_Value K47CabViewController::Read(uint32_t id) const {
  TorsaCore_Param_Value value{};
  QvVarnholtPluginEditor* editor = GetEditor();
  // Zeroed again on failure, so nothing a failed call may have left behind is used. ReadInt and
  // ReadFloat then give 0, and an unreadable source counts as a microphone.
  if (!editor || editor->GetParameter(static_cast<int32_t>(id), &value) < 0) value = TorsaCore_Param_Value{};
  return value;
}

int32_t K47CabViewController::ReadInt(uint32_t id) const {
  const TorsaCore_Param_Value v = Read(id);
  // Type 3 is a float and is cut towards zero, so 1.9 becomes 1; type 1 is a bool, and other types
  // are read as integers.
  if (v.type == 3) return static_cast<int32_t>(v.value.f);
  if (v.type == 1) return v.value.b ? 1 : 0;
  return v.value.i;
}

float K47CabViewController::ReadFloat(uint32_t id) const {
  const TorsaCore_Param_Value v = Read(id);
  if (v.type == 3) return v.value.f;
  if (v.type == 1) return v.value.b ? 1.0f : 0.0f;
  return static_cast<float>(v.value.i);
}

// Sends the value as a float whatever the parameter is. Without an editor it returns false, which
// callers report like a refused edit.
bool K47CabViewController::Write(int32_t gesture, uint32_t id, float value) const {
  QvVarnholtPluginEditor* editor = GetEditor();
  if (!editor) return false;
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = value;
  return editor->SetParameter(gesture, static_cast<int32_t>(id), &v);
}

ZqRect K47CabViewController::GetPadTravelRect(bool left, uint32_t markerId) const {
  ZqWidget* view = GetWidget();
  if (!view || !pads_[0] || !pads_[1]) return ZqRect();
  ZqWidget* marker = view->FindWidgetById(static_cast<int32_t>(markerId));
  if (!marker) return ZqRect();
  // Both pads measure from the left pad's origin.
  ZqRect r = marker->GetRectInAncestor(view);
  const ZqRect origin = pads_[0]->GetRectInAncestor(view);
  r.Offset(-origin.left, -origin.top);
  if (left) return r;
  const int32_t w = pads_[1]->GetBounds().Width();
  // Mirrors the marker within the right pad: at a width of 200, a marker from 30 to 80 becomes 120
  // to 170. Left and right swap roles, which keeps the rectangle's left below its right.
  return ZqRect(w - r.right, r.top, w - r.left, r.bottom);
}

// Safe to repeat at every event, as it only reads from the engine. An id without a record still
// gives a full refresh, with a placeholder name, no pictures and a dustcap value of 0.
void K47CabViewController::RefreshCabinet() {
  const int32_t cabValue = ReadInt(kCabinetId);
  const K47CabRecord* cab = FindCabRecord(cabValue);
  const bool usesIR[2] = {ReadInt(kSourceIds[0]) != 0, ReadInt(kSourceIds[1]) != 0};
  // The labels serve both channels, so they go only when neither uses a microphone; pads and
  // stands are hidden per channel.
  const bool bothIR = usesIR[0] && usesIR[1];
  SetShown(cabLabel_, !bothIR);
  SetShown(micLabel_, !bothIR);
  if (cabName_) cabName_->SetText(cab ? cab->name : "(Unknown cab)", true);
  ZqImage* pictureA = cab ? ZqImageDB::Instance()->GetImage(static_cast<uint32_t>(cab->pictureA)) : nullptr;
  ZqImage* pictureB = cab ? ZqImageDB::Instance()->GetImage(static_cast<uint32_t>(cab->pictureB)) : nullptr;
  SetShown(stands_[0], !usesIR[0]);
  SetShown(stands_[1], !usesIR[1]);
  if (picture_) {
    picture_->channel1UsesIR = usesIR[0];
    picture_->channel2UsesIR = usesIR[1];
    picture_->SetPictureA(pictureA);
    picture_->SetPictureB(pictureB);
    picture_->Invalidate();
  }
  // Set before the channels refresh, so that position texts formatted from there on use this
  // cabinet's dustcap edge and not the previous one's.
  if (readouts_[kPositionL] && readouts_[kPositionR]) {
    const float dust = cab ? cab->dustcap : 0.0f;
    readouts_[kPositionL]->SetProperty(kDustProperty, ZqVariant::FromFloat(dust));
    readouts_[kPositionR]->SetProperty(kDustProperty, ZqVariant::FromFloat(dust));
  }
  RefreshChannel(0, cab, usesIR[0]);
  RefreshChannel(1, cab, usesIR[1]);
  // A picker not built yet takes the cabinet when it is.
  if (picker_ && bothIR) {
    if (picker_->IsShowing()) picker_->Dismiss();
  } else if (picker_) {
    picker_->SyncSelection();
  }
  if (ZqWidget* view = GetWidget()) view->Invalidate();
}

// The order matters: travel area, axes and angle offsets come before the values, and FollowPad
// comes last because it reads all of them. Without a microphone record or a pad the channel is
// left as it is.
void K47CabViewController::RefreshChannel(int32_t channel, const K47CabRecord* cab, bool usesIR) {
  ZqXYWidget* pad = pads_[channel];
  const K47MicRecord* mic = FindMicRecord(ReadInt(kMicIds[channel]));
  if (!mic || !pad) return;
  const bool left = channel == 0;
  ZqRect travel = cab ? GetPadTravelRect(left, cab->marker) : ZqRect();
  if (!travel.IsEmpty()) {
    // Kept for a later cabinet whose marker cannot be found, so the thumb stays in the last known
    // area.
    travel_[channel] = travel;
    haveTravel_[channel] = true;
  } else {
    // No marker to follow: the area the pad had, or the whole pad.
    travel = haveTravel_[channel] ? travel_[channel] : pad->GetSizeRect();
  }
  pad->SetPadRect(travel);
  ZqWidget* x = pad->GetXValueWidget();
  SetPositionAxis(x, left);
  if (ZqWidget* readout = PositionReadout(channel)) SetPositionAxis(readout, left);

  const bool angled = ReadInt(kAngleIds[channel]) == 1;
  // Both entries are written each time, so going back to a straight microphone takes the shift
  // away again.
  angleOffsets_[2 * channel] = angled ? (left ? -kAngleShiftX : kAngleShiftX) : 0;
  angleOffsets_[2 * channel + 1] = angled ? kAngleShiftY : 0;
  // The left pad's angled microphone and the right pad's straight one use
  // the first thumb picture.
  const bool first = left ? angled : !angled;
  const int32_t imageId = first ? mic->thumbImage : mic->secondThumbImage;
  const K47Point spot = angled ? (left ? mic->angledLeftSpot : mic->angledRightSpot) : mic->straightSpot;
  pad->SetThumbImage(ZqImageDB::Instance()->GetImage(static_cast<uint32_t>(imageId)),
                     angled ? mic->angledFrame : mic->straightFrame, ZqPoint(spot.x, spot.y));
  SetShown(pad, !usesIR);

  // Marked dirty first, so that the pad's followers hear every refresh.
  x->InvalidateValue();
  // The mapper is inverted here: a position of 0.3 is step 70 on the left pad and step 30 on the
  // right. For the distance below, 4 inches is step (12 - 4) / 0.25 = 32.
  x->SetValue(x->NormalizedToValue(ReadFloat(kPositionIds[channel])), kZqNotifyProgramValueChange, false);
  ZqWidget* y = pad->GetYValueWidget();
  y->InvalidateValue();
  y->SetValue(y->NormalizedToValue(ReadFloat(kDistanceIds[channel])), kZqNotifyProgramValueChange, false);
  FollowPad(channel);
  pad->Invalidate();
}

void K47CabViewController::FollowPad(int32_t channel) {
  ZqXYWidget* pad = pads_[channel];
  if (!pad) return;
  const int32_t x = pad->GetXValueWidget()->GetValue();
  const int32_t y = pad->GetYValueWidget()->GetValue();
  // Raw steps are passed on without conversion, which works because readout and pad axis share the
  // same range and mappers.
  if (ZqWidget* readout = PositionReadout(channel)) readout->SetValue(x, kZqNotifyProgramValueChange, true);
  if (ZqWidget* readout = DistanceReadout(channel)) readout->SetValue(y, kZqNotifyProgramValueChange, true);
  ZqImageWidget* stand = stands_[channel];
  if (!stand) return;
  // The stand counts the other way: at 1 inch, step 44, it gets 0, and at 12 inches it gets the
  // maximum.
  stand->SetValue(pad->GetYValueWidget()->GetMaximum() - y, kZqNotifyProgramValueChange, false);
  const ZqRect padAt = pad->GetOuterBoundsInParent();
  const ZqRect travel = pad->GetPadRect();
  // With the pad at 100, travel at 10, the thumb at pixel 50, an angle shift of -24 and a measured
  // offset of 20, the stand's left is 156. The top leaves the pad's y value out, so distance
  // reaches the stand only through its value above.
  const int32_t left = padAt.left + travel.left + pad->XValueToPixel(x) + angleOffsets_[2 * channel] +
                       standOffsets_[2 * channel];
  const int32_t top =
      padAt.top + travel.top + angleOffsets_[2 * channel + 1] + standOffsets_[2 * channel + 1];
  const ZqRect at = stand->GetOuterBoundsInParent();
  stand->SetBounds(ZqRect(left, top, left + at.Width(), top + at.Height()), true);
}
