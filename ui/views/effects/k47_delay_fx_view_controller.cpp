/*
 * Adds the rules between a stereo delay panel's controls to the plain parameter view. A widget
 * change goes to the base class first; then a new mode enables or disables controls, a new sync
 * type swaps a side's knobs, and an active link copies left values to the right. UI events are
 * looked at before the base class sees them: selecting a link parameter re-reads the right side,
 * and host changes of the right side are dropped while linked. The widget pointers are looked up
 * once, in the constructor, and each may be null when a panel lacks that control.
 */
#include "ui/views/effects/k47_delay_fx_view_controller.h"

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_knob_widget.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/learn/k47_midi_learn_view_controller.h"
#include "ui/widgets/k47_delay_note_tooltip.h"
#include "ui/widgets/k47_widget_param_id.h"

namespace {

// Compared for equality, so a press with another modifier held as well does not match.
constexpr uint8_t kAltOnly = 4;
// Within a delay group: the left time, sync and note; their partners are
// the right ones.
constexpr uint32_t kLeftIds[] = {0x03, 0x04, 0x05};
constexpr uint32_t kLinkOffset = 0x09;
// The note tooltip's picture per sync type 1, 2, 3.
constexpr uint32_t kNoteImages[] = {46, 47, 45};

ZqWidget* FindIn(ZqWidget* panel, const char (&id)[5]) {
  return panel ? panel->FindWidgetById(static_cast<int32_t>(ZqFourCC(id))) : nullptr;
}

ZqKnobWidget* KnobIn(ZqWidget* panel, const char (&id)[5]) {
  return dynamic_cast<ZqKnobWidget*>(FindIn(panel, id));
}

// A linked value widget is switched along, but only one step down the chain.
void Enable(ZqWidget* widget, bool on) {
  if (!widget) return;
  widget->SetEnabled(on, true);
  if (ZqWidget* linked = widget->GetValueLink()) linked->SetEnabled(on, true);
}

}  // namespace

K47DelayFXViewController::K47DelayFXViewController(QvApp* app, ZqWidget* panel, uint32_t groupBase,
                                                   const K47ControlRow* rows, uint32_t rowCount)
    : K47ParamViewController(app, panel, groupBase, rows, rowCount) {
  leftTime_ = KnobIn(panel, "LTIM");
  rightTime_ = KnobIn(panel, "RTIM");
  leftNote_ = KnobIn(panel, "LNOT");
  rightNote_ = KnobIn(panel, "RNOT");
  leftSync_ = FindIn(panel, "SNCL");
  rightSync_ = FindIn(panel, "SNCR");
  spread_ = KnobIn(panel, "SPRE");
  link_ = FindIn(panel, "LINK");
  mode_ = FindIn(panel, "MODE");
  // A note knob's frame is its value, not the value scaled over the frames.
  if (leftNote_) leftNote_->SetDirectFrames(true);
  if (rightNote_) rightNote_->SetDirectFrames(true);
}

bool K47DelayFXViewController::IsLinked() const {
  return link_ && link_->GetValue() != 0;
}

// True for a direct child of either selector, or for a widget whose outer widget is such a child.
bool K47DelayFXViewController::IsSyncButton(const ZqWidget* widget) const {
  if (!widget) return false;
  for (const ZqWidget* sync : {leftSync_, rightSync_}) {
    if (sync && (widget->GetParent() == sync || widget->GetOuterWidget()->GetParent() == sync)) return true;
  }
  return false;
}

void K47DelayFXViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                   void* context) {
  if (code == kZqNotifyLeftPress && data && static_cast<const ZqClickData*>(data)->modifiers == kAltOnly &&
      IsSyncButton(sender)) {
    // The reset belongs to the selector's parameter.
    sender = sender->GetParent() == leftSync_ || sender->GetOuterWidget()->GetParent() == leftSync_
                 ? leftSync_
                 : rightSync_;
  }
  K47ParamViewController::HandleWidgetMessage(code, sender, data, context);
  // Program changes count as well as user ones, so a sync type arriving from the host also swaps
  // the knobs.
  if (code != kZqNotifyUserValueChange && code != kZqNotifyProgramValueChange) return;
  if (sender && sender == mode_) ApplyMode(sender->GetValue());
  if (sender && (sender == leftSync_ || sender == rightSync_))
    ApplySync(sender == leftSync_, sender->GetValue());
  FollowLink(sender);
}

// Copies left to right in two cases: a change of the link itself copies all three pairs, a change
// of a left control copies only its own. A right-side sender matches neither case, so a copy does
// not start another one and the left side is not written.
void K47DelayFXViewController::FollowLink(ZqWidget* sender) {
  if (!sender || !IsLinked()) return;
  const int32_t pid = K47GetWidgetParamId(sender);
  if (pid <= 0) return;
  // 0x3104 gives group 0x3100; with offset 0x04 the left id is 0x3104 again, and its partner is
  // the right sync at 0x3107.
  const uint32_t group = static_cast<uint32_t>(pid) & 0xFF00u;
  if (!QvIsStereoDelayGroup(group)) return;
  for (uint32_t offset : kLeftIds) {
    const uint32_t left = group + offset;
    const int32_t right = QvGetStereoPartnerParamId(left);
    ZqWidget* target = right >= 0 ? GetBoundControl(static_cast<uint32_t>(right)) : nullptr;
    if (!target) continue;
    if (sender == link_) {
      if (ZqWidget* source = GetBoundControl(left))
        target->SetValue(source->GetValue(), kZqNotifyProgramValueChange, true);
    } else if (static_cast<uint32_t>(pid) == left) {
      target->SetValue(sender->GetValue(), kZqNotifyProgramValueChange, true);
    }
  }
}

void K47DelayFXViewController::HandleUIEvent(const QvUIEvent& event) {
  const uint32_t base = GetGroupBase();
  if (event.code == kQvEventParameterSelected) {
    const uint32_t id = event.payload.ToUInt32();
    // Both parts of the id must fit: 0x3309 ends in the link's offset, but 0x3300 is no stereo
    // delay group.
    const bool linkId = (id & 0xFFu) == kLinkOffset && QvIsStereoDelayGroup(id & 0xFF00u);
    QvVarnholtPluginEditor* editor = GetEditor();
    if (linkId && QvIsStereoDelayGroup(base) && editor) {
      for (uint32_t offset : kLeftIds) {
        const int32_t right = QvGetStereoPartnerParamId(base + offset);
        TorsaCore_Param_Value value{};
        if (right >= 0 && editor->GetParameter(right, &value) >= 0)
          UpdateControl(static_cast<uint32_t>(right), value, true);
      }
    }
  } else if (event.code == kQvEventHostParameter && IsLinked() && QvIsStereoDelayGroup(base)) {
    const uint32_t id = event.payload.MemberConst("paramID").ToUInt32();
    // Returning here keeps the event from the base class too; in group 0x3100 this drops 0x3106,
    // 0x3107 and 0x3108.
    for (uint32_t offset : kLeftIds) {
      // The right half keeps showing the left half's values.
      if (static_cast<int32_t>(id) == QvGetStereoPartnerParamId(base + offset)) return;
    }
  }
  K47ParamViewController::HandleUIEvent(event);
}

// Spread is usable only in mode 0, the link and the right side only in other modes. A mono output
// also disables spread and the mode switch, but leaves the right side to the mode.
void K47DelayFXViewController::ApplyMode(int32_t mode) {
  bool mono = false;
  if (QvVarnholtApp* app = GetProductApp()) {
    app->RefreshRealTimeStatus();
    mono = app->GetOutputChannelCount() == 1;
  }
  Enable(spread_, mode == 0 && !mono);
  for (ZqWidget* right :
       {link_, static_cast<ZqWidget*>(rightTime_), static_cast<ZqWidget*>(rightNote_), rightSync_}) {
    Enable(right, mode != 0);
  }
  if (mode_) {
    mode_->SetEnabled(!mono, true);
    if (ZqWidget* linked = mode_->GetValueLink()) {
      linked->SetEnabled(!mono, true);
      if (ZqWidget* further = linked->GetValueLink()) further->SetEnabled(!mono, true);
    }
  }
  QvVarnholtPluginEditor* editor = GetEditor();
  const int32_t linkId = K47GetWidgetParamId(link_);
  TorsaCore_Param_Value value{};
  // In mode 0 the link widget goes back to its parameter's value; type 3 is read as a float and
  // other types as an integer, with nonzero meaning on.
  if (mode == 0 && link_ && editor && linkId > 0 && editor->GetParameter(linkId, &value) >= 0) {
    const bool on = value.type == 3 ? value.value.f != 0.0f : value.value.i != 0;
    link_->SetValue(on ? 1 : 0, kZqNotifyProgramValueChange, true);
  }
}

// Hiding a knob also hides its value link, while showing one leaves the link as it is. The learn
// slots follow the same choice.
void K47DelayFXViewController::ApplySync(bool left, int32_t type) {
  ZqKnobWidget* time = left ? leftTime_ : rightTime_;
  ZqKnobWidget* note = left ? leftNote_ : rightNote_;
  if (time) {
    time->SetVisible(type == 0, true);
    if (type != 0 && time->GetValueLink()) time->GetValueLink()->SetVisible(false, true);
  }
  if (note) {
    note->SetVisible(type != 0, true);
    if (type == 0 && note->GetValueLink()) note->GetValueLink()->SetVisible(false, true);
  }
  if (K47MidiLearnViewController* learn = GetLearnController()) {
    const int32_t timeId = K47GetWidgetParamId(time);
    const int32_t noteId = K47GetWidgetParamId(note);
    if (timeId > 0) learn->SetLearnWidgetVisible(static_cast<uint32_t>(timeId), type == 0);
    if (noteId > 0) learn->SetLearnWidgetVisible(static_cast<uint32_t>(noteId), type != 0);
  }
  if (type == 0 || !note) return;
  const int32_t maximum = type == 1 ? 6 : 5;
  // Types 2 and 3 share the range 0 to 5, so going between them skips this. Coming from type 1 the
  // top drops from 6 to 5, and the parameter is read again to set the knob within the new range.
  if (note->GetMaximum() != maximum) {
    note->SetRange(0, maximum, false);
    note->SetValue(note->GetValue(), kZqNotifyProgramValueChange, true);
    note->InvalidateValue();
    const int32_t noteId = K47GetWidgetParamId(note);
    QvVarnholtPluginEditor* editor = GetEditor();
    TorsaCore_Param_Value value{};
    if (noteId > 0 && editor && editor->GetParameter(noteId, &value) >= 0) {
      UpdateControl(static_cast<uint32_t>(noteId), value, true);
    }
  }
  auto* tooltip = dynamic_cast<K47DelayNoteTooltip*>(note->GetValueLink());
  // The type check also guards the table index: type 2 reads entry 1, picture 47.
  if (tooltip && tooltip->GetNote() && type >= 1 && type <= 3) {
    ZqWidget* image = tooltip->GetNote();
    image->SetImage(ZqImageDB::Instance()->GetImage(kNoteImages[type - 1]), true);
    tooltip->SetRange(image->GetMinimum(), image->GetMaximum(), false);
    tooltip->SetValue(tooltip->GetValue(), kZqNotifyProgramValueChange, false);
  }
}
