/*
 * Keeps the amp page in step with the processor's amp model and cabinet. A click on the selector
 * arrives in HandleWidgetMessage, is written to the editor and, once accepted, switches the panel
 * and the picture. Changes from elsewhere arrive in HandleUIEvent and are read back through
 * RefreshAmp. Both ways meet in ShowAmpPanel, which fills panels_ on demand and keeps current_ on
 * the shown entry. altPress_ links an Alt-press to the value change that follows it, so that the
 * click does not undo the reset.
 */
#include "ui/views/amp/k47_amp_view_controller.h"

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/tables/k47_cab_tables.h"
#include "ui/tables/k47_skin_entry_data.h"
#include "ui/views/amp/k47_amp_rows.h"
#include "ui/views/param/k47_param_view_controller.h"
#include "ui/widgets/k47_render_disable_view.h"
#include "ui/widgets/k47_widget_param_id.h"

namespace {

constexpr uint32_t kAmpModelId = 0xB00;
constexpr uint32_t kCabinetId = 0xB01;
constexpr uint32_t kAmpBypassId = 0xC01;
// Event 24's source for the page views: the parameter views leave it alone.
constexpr int32_t kSourcePageViews = 1;
constexpr uint8_t kAltOnly = 4;

ZqWidget* FindIn(ZqWidget* page, const char (&id)[5]) {
  return page ? page->FindWidgetById(static_cast<int32_t>(ZqFourCC(id))) : nullptr;
}

// The row's button on; for a model outside the table (row -1) every
// button off, which the radio group itself refuses to show.
void ShowRow(ZqRadioWidget* selector, int32_t row) {
  if (!selector) return;
  if (row >= 0) {
    // Sent as a program change: HandleWidgetMessage acts on the selector for user changes only, so
    // showing a row does not write the model back.
    selector->SetValue(row, kZqNotifyProgramValueChange, true);
    return;
  }
  for (int32_t i = 0; i < selector->GetButtonCount(); ++i) {
    selector->GetButton(i)->SetValue(0, kZqNotifyProgramValueChange, false);
  }
  selector->Invalidate();
}

}  // namespace

K47AmpViewController::K47AmpViewController(QvApp* app, ZqWidget* page) : QvViewController(app, page, false) {
  selector_ = dynamic_cast<ZqRadioWidget*>(FindIn(page, "amsl"));
  cabPicture_ = dynamic_cast<ZqImageWidget*>(FindIn(page, "cabx"));
  if (selector_) selector_->SetFlags(kZqFlagFocusable, false, false);
  // The rows' placeholders lie over each other: those not loaded yet stay
  // hidden, or they would take the shown panel's clicks.
  for (int32_t row = 0; page && row < static_cast<int32_t>(kRowCount); ++row) {
    // If the table has fewer than kRowCount rows, the entry is null and the row is skipped.
    const K47SkinEntryData* entry = K47AmpRow(row);
    ZqWidget* placeholder = entry ? page->FindWidgetById(static_cast<int32_t>(entry->placeholder)) : nullptr;
    if (placeholder) placeholder->SetVisible(false, false);
  }
}

// Looked up on each use, as the editor may not exist yet; null is a normal answer that callers
// check.
QvVarnholtPluginEditor* K47AmpViewController::GetEditor() const {
  auto* app = dynamic_cast<QvVarnholtApp*>(GetApp());
  return app ? app->GetPluginEditor() : nullptr;
}

// False without an editor or on a negative result. The output is cleared first, so without an
// editor it holds zeroes and not stale data.
bool K47AmpViewController::Read(uint32_t id, TorsaCore_Param_Value* out) const {
  QvVarnholtPluginEditor* editor = GetEditor();
  *out = TorsaCore_Param_Value{};
  return editor && editor->GetParameter(static_cast<int32_t>(id), out) >= 0;
}

void K47AmpViewController::PostModelChangeFailure() {
  if (!GetApp()) return;
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("text") = QvVariant::FromCString("Failed to perform amp model change.");
  GetApp()->PostUIEvent(QvUIEvent(kQvEventStatusMessage, payload));
}

// If the model cannot be read, selector, panel and picture stay as they are. The shown panel still
// gets ViewWillAppear, a second time if ShowAmpPanel has just switched to it, so that call must
// bear repeating.
void K47AmpViewController::RefreshAmp() {
  TorsaCore_Param_Value model{};
  if (Read(kAmpModelId, &model)) {
    ShowRow(selector_, K47AmpRowOfModel(model.value.i));
    ShowAmpPanel(model.value.i);
    UpdateCabPicture();
  }
  if (current_) current_->ViewWillAppear();
}

void K47AmpViewController::ShowAmpPanel(int32_t model) {
  ZqWidget* page = GetWidget();
  const int32_t row = K47AmpRowOfModel(model);
  const K47SkinEntryData* entry = K47AmpRow(row);
  // A model outside the table, such as 99, has row -1 and a null entry: the shown panel stays. The
  // kRowCount test keeps a longer table from indexing past panels_.
  if (!page || !entry || row >= static_cast<int32_t>(kRowCount)) {
    if (page) page->Invalidate();
    return;
  }
  K47ParamViewController*& slot = panels_[row];
  if (!slot) {
    ZqWidget* placeholder = page->FindWidgetById(static_cast<int32_t>(entry->placeholder));
    QvZqWidgetFactory* factory = GetApp() ? GetApp()->GetWidgetFactory() : nullptr;
    ZqWidget* panel =
        placeholder && factory ? factory->LoadPanel(entry->skinFile, nullptr, nullptr) : nullptr;
    if (!panel) {
      // Tried again on the next request.
      page->Invalidate();
      return;
    }
    // The order matters: the placeholder's parent is needed for the swap, and the placeholder may
    // be deleted only once it is out of the tree.
    placeholder->GetParent()->ReplaceChild(placeholder, panel, false);
    delete placeholder;
    // A panel waits hidden until it is the shown one.
    panel->GetOuterWidget()->SetVisible(false, false);
    slot = new K47ParamViewController(GetApp(), panel, entry->second, entry->rows, entry->rowCount);
    // As a child controller the panel also receives the events that the base class passes on, even
    // while hidden.
    AddChild(slot);
  }
  // The same row again only reloads values, without the disappear and appear calls. The slot is
  // filled by now, so current_ is not null here.
  if (slot == current_) {
    current_->RefreshAll(false);
  } else {
    // The panels share one area, so the old one is hidden before the new one shows. current_ moves
    // last, once the new panel has appeared.
    if (current_) {
      current_->ViewWillDisappear();
      current_->GetWidget()->GetOuterWidget()->SetVisible(false, false);
      current_->ViewDidDisappear();
    }
    slot->ViewWillAppear();
    slot->GetWidget()->GetOuterWidget()->SetVisible(true, false);
    slot->ViewDidAppear();
    current_ = slot;
  }
  page->Invalidate();
}

void K47AmpViewController::UpdateCabPicture() {
  TorsaCore_Param_Value cab{};
  // An unreadable cabinet counts as cabinet 0, and a cabinet without a record asks for picture 0.
  if (!Read(kCabinetId, &cab)) cab.value.i = 0;
  const K47CabRecord* record = K47FindCabRecord(cab.value.i);
  const uint32_t picture = record ? static_cast<uint32_t>(record->ampPagePicture) : 0;
  if (cabPicture_) cabPicture_->SetImage(ZqImageDB::Instance()->GetImage(picture), true);
}

bool K47AmpViewController::IsSelectorButton(const ZqWidget* widget) const {
  if (!widget || !selector_) return false;
  // A button may be the selector's own child or sit in an outer widget that is.
  return widget->GetParent() == selector_ || widget->GetOuterWidget()->GetParent() == selector_;
}

void K47AmpViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                               void* context) {
  QvVarnholtPluginEditor* editor = GetEditor();
  // Does not return, so the release still reaches the base handling. The value change of the same
  // click has to arrive before this, while altPress_ is still set.
  if (code == kZqNotifyLeftRelease && IsSelectorButton(sender)) altPress_ = false;
  if (code == kZqNotifyUserValueChange && sender && sender == selector_ && altPress_) {
    // Our buttons select on the release of the Alt-click that has just
    // reset the model: the reset stands.
    TorsaCore_Param_Value model{};
    if (Read(kAmpModelId, &model)) ShowRow(selector_, K47AmpRowOfModel(model.value.i));
    return;
  }
  if (code == kZqNotifyUserValueChange && sender && sender == selector_) {
    const K47SkinEntryData* entry = K47AmpRow(selector_->GetValue());
    if (entry && selector_->GetValue() < static_cast<int32_t>(kRowCount)) {
      TorsaCore_Param_Value value{};
      value.type = 2;
      value.value.i = static_cast<int32_t>(entry->selector);
      // The page follows only an accepted change. On a refusal, or without an editor, the old
      // panel stays under the newly chosen button and a status message is posted.
      if (editor && editor->SetParameter(kQvGestureSingle, static_cast<int32_t>(kAmpModelId), &value)) {
        ShowAmpPanel(value.value.i);
        UpdateCabPicture();
      } else {
        PostModelChangeFailure();
      }
    }
    return;
  }
  if ((code == kZqNotifyProgramValueChange || code == kZqNotifyUserValueChange) &&
      K47GetWidgetParamId(sender) == static_cast<int32_t>(kAmpBypassId)) {
    const bool on = sender->GetValue() == 1;
    if (auto* page = dynamic_cast<K47RenderDisableView*>(GetWidget())) {
      // Repaints only when the state really changes, since this also runs for program changes such
      // as a refresh that repeats the value.
      if (page->dimmed != on) {
        page->dimmed = on;
        page->Invalidate();
      }
    }
    if (GetApp()) {
      QvVariant payload;
      payload.MakeDictionary();
      payload.Member("value") = QvVariant(sender->GetValue() != 0);
      payload.Member("paramID") = QvVariant(static_cast<int32_t>(kAmpBypassId));
      payload.Member("source") = QvVariant(kSourcePageViews);
      // Called directly and not posted, so the application has handled the change before this
      // message returns.
      GetApp()->HandleUIEvent(QvUIEvent(kQvEventParameterFromUI, payload));
    }
    return;
  }
  // The modifiers must equal kAltOnly exactly; Alt together with another modifier is an ordinary
  // click.
  if (code == kZqNotifyLeftPress && data && static_cast<const ZqClickData*>(data)->modifiers == kAltOnly &&
      IsSelectorButton(sender)) {
    // Set before the default is looked up, so the click does not select its button even when the
    // reset fails.
    altPress_ = true;
    TorsaCore_Param_Value value{};
    if (QvGetDefaultParamValue(kAmpModelId, &value) != 0) return;
    if (editor && editor->SetParameter(kQvGestureSingle, static_cast<int32_t>(kAmpModelId), &value)) {
      // Reads the model back from the processor, which moves the selector, panel and picture to
      // the default.
      RefreshAmp();
    } else {
      PostModelChangeFailure();
    }
    return;
  }
  QvViewController::HandleWidgetMessage(code, sender, data, context);
}

void K47AmpViewController::HandleUIEvent(const QvUIEvent& event) {
  if (event.code == kQvEventPresetChanged) {
    TorsaCore_Param_Value model{};
    if (Read(kAmpModelId, &model)) ShowRow(selector_, K47AmpRowOfModel(model.value.i));
    RefreshAmp();
    if (current_) current_->RefreshAll(true);
  } else if (event.code == kQvEventParameterSelected) {
    const uint32_t id = event.payload.ToUInt32();
    // Other parameters do not alter the choice of panel or picture and are left to the panels' own
    // views.
    if (id == kAmpModelId || id == kCabinetId) RefreshAmp();
  }
  // Runs for each event, whatever was done above. Loaded but hidden panels get a preset change
  // only this way and would otherwise keep old values.
  QvViewController::HandleUIEvent(event);
}
