/*
 * Swaps a page's placeholders for effect panels at construction and then keeps their values and
 * the page's dimming up to date. The table for the mode supplies each slot's placeholder, skin
 * file and parameter rows. A preset change or a selection of the bypass parameter re-reads
 * everything; a bypass change from the UI only sets the dimming.
 */
#include "ui/views/effects/k47_fx_view_controller.h"

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/tables/k47_skin_entry_data.h"
#include "ui/views/effects/k47_delay_fx_view_controller.h"
#include "ui/views/param/k47_param_view_controller.h"
#include "ui/widgets/k47_render_disable_view.h"

namespace {

constexpr uint32_t kStompboxBypassId = 0xC00;
constexpr uint32_t kPostBypassId = 0xC03;

}  // namespace

K47FXViewController::K47FXViewController(QvApp* app, ZqWidget* page, uint8_t mode)
    : QvViewController(app, page, false), mode_(mode) {
  if (page) LoadPedals();
}

// Capped at kMaxSlots, because the result bounds the loop that fills the fixed slots_ array.
uint32_t K47FXViewController::GetSlotCount() const {
  const size_t count = mode_ == kPostEffects ? 2 : kK47VariantTables.pedalCount;
  return static_cast<uint32_t>(count < kMaxSlots ? count : kMaxSlots);
}

uint32_t K47FXViewController::GetBypassId() const {
  return mode_ == kPostEffects ? kPostBypassId : kStompboxBypassId;
}

QvVarnholtPluginEditor* K47FXViewController::GetEditor() const {
  auto* app = dynamic_cast<QvVarnholtApp*>(GetApp());
  return app ? app->GetPluginEditor() : nullptr;
}

void K47FXViewController::LoadPedals() {
  ZqWidget* page = GetWidget();
  QvZqWidgetFactory* factory = GetApp() ? GetApp()->GetWidgetFactory() : nullptr;
  const K47SkinEntryData* table = mode_ == kPostEffects ? kK47VariantTables.posts : kK47VariantTables.pedals;
  const size_t tableCount =
      mode_ == kPostEffects ? kK47VariantTables.postCount : kK47VariantTables.pedalCount;
  for (uint32_t i = 0; i < GetSlotCount() && i < tableCount; ++i) {
    const K47SkinEntryData& entry = table[i];
    ZqWidget* placeholder = page->FindWidgetById(static_cast<int32_t>(entry.placeholder));
    // A slot skipped here or below stays null, which is why Refresh checks each one.
    if (!placeholder || !factory) continue;
    ZqWidget* panel = factory->LoadPanel(entry.skinFile, nullptr, nullptr);
    if (!panel) continue;
    // The placeholder has to leave the tree before it is deleted; the panel takes its place there.
    placeholder->GetParent()->ReplaceChild(placeholder, panel, false);
    delete placeholder;
    K47ParamViewController* controller =
        QvIsStereoDelayGroup(entry.selector)
            ? new K47DelayFXViewController(GetApp(), panel, entry.selector, entry.rows, entry.rowCount)
            : new K47ParamViewController(GetApp(), panel, entry.selector, entry.rows, entry.rowCount);
    AddChild(controller);
    slots_[i] = controller;
  }
}

void K47FXViewController::SetDimmed(bool dimmed) {
  auto* page = dynamic_cast<K47RenderDisableView*>(GetWidget());
  // An unchanged state returns early and saves a repaint; a page of another class is never dimmed.
  if (!page || page->dimmed == dimmed) return;
  page->dimmed = dimmed;
  page->Invalidate();
}

void K47FXViewController::Refresh() {
  for (K47ParamViewController* slot : slots_) {
    if (slot) slot->RefreshAll(false);
  }
  QvVarnholtPluginEditor* editor = GetEditor();
  TorsaCore_Param_Value bypass{};
  // A failed read keeps the dimming as it was.
  if (editor && editor->GetParameter(static_cast<int32_t>(GetBypassId()), &bypass) >= 0) {
    SetDimmed(bypass.value.b != 0);
  }
  if (GetWidget()) GetWidget()->Invalidate();
}

void K47FXViewController::HandleUIEvent(const QvUIEvent& event) {
  if (event.code == kQvEventPresetChanged) {
    Refresh();
  } else if (event.code == kQvEventParameterFromUI) {
    // This event brings the new value with it, so nothing is read from the editor.
    if (static_cast<uint32_t>(event.payload.MemberConst("paramID").ToInt32()) == GetBypassId()) {
      SetDimmed(event.payload.MemberConst("value").ToBool());
    }
  } else if (event.code == kQvEventParameterSelected) {
    // This one carries only an id, so the value has to be read again.
    if (event.payload.ToUInt32() == GetBypassId()) Refresh();
  }
  QvViewController::HandleUIEvent(event);
}
