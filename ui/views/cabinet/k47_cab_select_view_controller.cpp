/*
 * Keeps a grid of cabinets and the parameter kCabinetId in step, in both directions. A parameter
 * event or the view's appearing goes through SyncSelection, which selects without notifying; a
 * click or StepSelection notifies, and HandleWidgetMessage turns that notification into a write.
 * The constructor must find and set up the grid first, as the other methods work on grid_.
 */
#include "ui/views/cabinet/k47_cab_select_view_controller.h"

#include "app/product/qv_product_events.h"
#include "gui/widgets/zq_grid_widget.h"
#include "plugin/core/params/param_models.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/cabinet/k47_cab_view_controller.h"
#include "ui/views/cabinet/k47_picker_grid.h"
#include "ui/views/cabinet/k47_view_edits.h"
#include "ui/widgets/k47_popup_panel_widget.h"

K47CabSelectViewController::K47CabSelectViewController(QvApp* app, K47CabViewController* owner)
    : K47PopupViewController(app, kPanel), owner_(owner) {
  if (ZqWidget* widget = GetWidget()) {
    grid_ = dynamic_cast<ZqGridWidget*>(widget->FindWidgetById(static_cast<int32_t>(ZqFourCC("grid"))));
  }
  K47SetUpPickerGrid(grid_);
  if (grid_) {
    // An id the engine knows no cabinet for can be neither clicked nor
    // stepped onto.
    for (int32_t i = 0; i < grid_->GetItemCount(); ++i) {
      ZqGridWidget::GRIDITEM* item = grid_->GetItem(i);
      if (QvCabTypeToModelId(item->id) == -1) {
        item->flags |= ZqGridWidget::kItemDisabled;
      } else {
        // Cleared as well as set, so that the outcome depends on the model lookup alone and not on
        // flags the item came with.
        item->flags &= ~static_cast<uint32_t>(ZqGridWidget::kItemDisabled);
      }
    }
    grid_->Refresh();
  }
  if (K47PopupPanelWidget* frame = GetFrame()) frame->SetTitle("Select Cabinet:", 0);
}

QvVarnholtPluginEditor* K47CabSelectViewController::GetEditor() const {
  return K47EditorOf(GetApp());
}

void K47CabSelectViewController::SyncSelection() {
  K47SyncPickerGrid(grid_, GetEditor(), kCabinetId);
}

void K47CabSelectViewController::StepSelection(bool backwards) {
  K47StepPickerGrid(grid_, GetEditor(), kCabinetId, backwards);
}

void K47CabSelectViewController::ShowPicker() {
  const K47PopupPanelWidget* frame = GetFrame();
  const int32_t w = frame ? frame->GetBounds().Width() : 0;
  const int32_t h = frame ? frame->GetBounds().Height() : 0;
  // A frame 300 wide opens at 898 - 150 = 748 and ends at 1048. Without a frame both sizes are 0
  // and the rectangle is empty.
  const int32_t left = kCentreX - w / 2;
  if (GetWidget()) Show(ZqRect(left, kTop, left + w, kTop + h));
}

void K47CabSelectViewController::ViewWillAppear() {
  SyncSelection();
}

void K47CabSelectViewController::HandleUIEvent(const QvUIEvent& event) {
  if (event.code == kQvEventParameterSelected && event.payload.ToUInt32() == kCabinetId) SyncSelection();
  QvViewController::HandleUIEvent(event);
}

void K47CabSelectViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                     void* context) {
  if (code == kZqNotifyGridSelection && grid_ && sender == grid_) {
    // Above 0 the owner redraws, below 0 the failure is posted, and 0 does neither. The owner's
    // refresh comes back to SyncSelection, which does not notify, so one choice cannot set off
    // another write.
    const int32_t written = K47WritePickerChoice(grid_, GetEditor(), kCabinetId);
    if (written > 0 && owner_) owner_->RefreshCabinet();
    if (written < 0) K47PostEditFailure(GetApp(), "Failed to perform cabinet model change.");
  }
  K47PopupViewController::HandleWidgetMessage(code, sender, data, context);
}
