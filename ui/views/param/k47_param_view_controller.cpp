/*
 * Connects a panel's controls to parameters and looks after the hover field's timer and the lookup
 * maps. The constructor prepares the panel, creates the learn controller if the panel has slots
 * for it, and then binds the rows. Binding fills two maps from parameter id to widget, one for
 * controls and one for mirrors, which the getters read. Values are read when the view appears, not
 * while binding. The maps and the widget pointers do not own their widgets and are emptied when
 * the panel is destroyed.
 */
#include "ui/views/param/k47_param_view_controller.h"

#include <memory>

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/learn/k47_midi_learn_view_controller.h"
#include "ui/views/param/k47_control_setup.h"
#include "ui/views/param/k47_param_properties.h"
#include "ui/views/param/k47_value_field.h"

namespace {

// The field is styled, marked and hidden at binding, to be shown on hover.
constexpr uint32_t kRowHoverField = 0x1;
constexpr uint32_t kRowFieldIgnoresMouse = 0x2;
// The value field is looked up from the panel's parent instead of the panel.
constexpr uint32_t kRowFieldInParent = 0x4;
// Has an effect only together with kRowHoverField.
constexpr uint32_t kRowKeepsWidth = 0x8;
// Shown and deaf to the mouse while the panel lives.
constexpr int32_t kOverlayId = static_cast<int32_t>(ZqFourCC("SPOP"));
constexpr int32_t kLearnPanelId = static_cast<int32_t>(ZqFourCC("MIDI"));

// Id 0 in a row means that it names no such widget. A null container gives null too, which covers
// a panel without a parent.
ZqWidget* Find(const ZqWidget* in, uint32_t id) {
  return in && id != 0 ? in->FindWidgetById(static_cast<int32_t>(id)) : nullptr;
}

// Null is accepted because a row's field and second widget are optional.
void MarkBound(ZqWidget* widget, int32_t id, int32_t kind) {
  if (!widget) return;
  widget->SetProperty(kK47PropertyParamId, ZqVariant::FromInt32(id));
  widget->SetProperty(kK47PropertyParamKind, ZqVariant::FromInt32(kind));
  widget->InvalidateValue();
}

}  // namespace

K47ParamViewController::K47ParamViewController(QvApp* app, ZqWidget* panel, uint32_t groupBase,
                                               const K47ControlRow* rows, uint32_t rowCount)
    : QvViewController(app, panel, false), groupBase_(groupBase) {
  if (!panel) return;
  hoverTimer_ = new YqBasicTimer2(panel, this, kHoverTimerId, kHoverDelayMs, true);
  // Knobs leave modified presses and double clicks to this controller
  // (Alt resets, the others go to the host).
  panel->SetFlags(kZqFlagIgnoresModifiedClicks, true, true);
  if (ZqWidget* overlay = panel->FindWidgetById(kOverlayId)) {
    overlay->SetVisible(true, false);
    overlay->SetFlags(kZqFlagIgnoresMouse, true, false);
  }
  // Must come before BindControls, which hands the rows on to learn_ at its end.
  if (ZqWidget* slots = panel->FindWidgetById(kLearnPanelId))
    learn_ = new K47MidiLearnViewController(app, slots);
  BindControls(rows, rowCount);
}

K47ParamViewController::~K47ParamViewController() {
  // Already null if the panel went first, and deleting null does nothing. The learn controller is
  // released only here.
  delete hoverTimer_;
  delete learn_;
}

void K47ParamViewController::BindControls(const K47ControlRow* rows, uint32_t rowCount) {
  ZqWidget* panel = GetWidget();
  if (!panel || !rows) return;
  // One context measures every fitted field of the panel.
  std::unique_ptr<ZqMemoryDrawContextCairo> measure;
  for (uint32_t r = 0; r < rowCount; ++r) {
    const K47ControlRow& row = rows[r];
    ZqWidget* control = Find(panel, row.controlId);
    // Without its control the whole row is skipped, the field and mirror included.
    if (!control) continue;
    ZqWidget* field = Find(row.flags & kRowFieldInParent ? panel->GetParent() : panel, row.valueFieldId);
    // Cleared first, so a control whose row has no field keeps no earlier link.
    control->SetValueLink(nullptr);
    if (field) control->SetValueLink(field);
    ZqWidget* second = Find(panel, row.secondWidgetId);
    // A plain text readout draws its text, not its value: it formats the
    // value as the field does, or it would keep its skin's placeholder text.
    ZqWidget* readout = K47IsPlainTextWidget(second) ? second : nullptr;

    // An id without a descriptor gets no range, text or marks, but its control is still entered in
    // the map below and its field still follows the row's flags.
    if (const QvParamDescriptor* d = QvFindParamDescriptor(row.paramId, false, -1, -1, nullptr, nullptr)) {
      const int32_t kind = d->defaultValue.type;
      // 1 is bool, 2 int and 3 float. The range comes from the descriptor except for bool, which
      // is fixed at 0..1.
      if (kind == 1) {
        K47SetUpDiscrete(control, field, row.displayType, 0, 1);
        if (readout) K47SetUpDiscrete(readout, nullptr, row.displayType, 0, 1);
      } else if (kind == 2) {
        K47SetUpDiscrete(control, field, row.displayType, d->min.value.i, d->max.value.i);
        if (readout) K47SetUpDiscrete(readout, nullptr, row.displayType, d->min.value.i, d->max.value.i);
      } else if (kind == 3) {
        K47SetUpContinuous(control, field, row.displayType, d->min.value.f, d->max.value.f);
        if (readout) K47SetUpContinuous(readout, nullptr, row.displayType, d->min.value.f, d->max.value.f);
      }
      MarkBound(control, static_cast<int32_t>(row.paramId), kind);
      MarkBound(field, static_cast<int32_t>(row.paramId), kind);
      // The mirror carries -1 instead of the id, the same answer K47GetParamId gives for an
      // unmarked widget, so it can't be taken for the bound control.
      MarkBound(second, -1, kind);
    }

    if (field && (row.flags & kRowHoverField)) {
      const bool fit = !(row.flags & kRowKeepsWidth);
      // Created at the first field that needs fitting, so a panel without one never pays for a
      // context.
      if (fit && !measure) measure = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
      K47StyleHoverField(field, fit, measure.get());
      field->SetProperty(kK47PropertyHoverField, ZqVariant::FromInt32(1));
      field->SetVisible(false, false);
    }
    if (field && (row.flags & kRowFieldIgnoresMouse)) {
      field->SetFlags(kZqFlagIgnoresMouse | kZqFlagDoubleClickAsPress, true, false);
    }
    // The first row that names an id keeps it.
    bound_.FindOrAdd(row.paramId, control);
    // Kept apart from the control's entry: if the first row of an id has no mirror, a later row of
    // the same id can still supply it.
    if (second) mirrors_.FindOrAdd(row.paramId, second);
  }
  if (learn_) learn_->BindLearnWidgets(rows, rowCount);
}

ZqWidget* K47ParamViewController::GetBoundControl(uint32_t paramId) const {
  // Find gives a pointer to the stored entry, so it is tested before it is followed.
  ZqWidget** found = bound_.Find(paramId);
  return found ? *found : nullptr;
}

ZqWidget* K47ParamViewController::GetMirror(uint32_t paramId) const {
  ZqWidget** found = mirrors_.Find(paramId);
  return found ? *found : nullptr;
}

QvVarnholtApp* K47ParamViewController::GetProductApp() const {
  return dynamic_cast<QvVarnholtApp*>(GetApp());
}

QvVarnholtPluginEditor* K47ParamViewController::GetEditor() const {
  QvVarnholtApp* app = GetProductApp();
  return app ? app->GetPluginEditor() : nullptr;
}

void K47ParamViewController::PostSetFailure() {
  if (!GetApp()) return;
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("text") = QvVariant::FromCString("Failed to set parameter.");
  GetApp()->PostUIEvent(QvUIEvent(kQvEventStatusMessage, payload));
}

void K47ParamViewController::ViewWillAppear() {
  // Hidden before the refresh, so no field from an earlier showing stays up.
  HideValueField();
  RefreshAll(false);
}

void K47ParamViewController::ViewWillDisappear() {
  HideValueField();
}

void K47ParamViewController::WidgetWillBeDestroyed() {
  // The timer stands on the panel's root and goes before the panel does.
  delete hoverTimer_;
  // Nulled so that the destructor does not delete the timer a second time.
  hoverTimer_ = nullptr;
  bound_.RemoveAll();
  mirrors_.RemoveAll();
  // These point into the dying panel and would dangle if a later call used them.
  dragControl_ = hovered_ = shownField_ = nullptr;
}

void K47ParamViewController::OnTimerFired(YqBasicTimer2* timer) {
  // The receiver interface is public to subclasses, so the timer is checked before acting.
  if (timer == hoverTimer_) HideValueField();
}
