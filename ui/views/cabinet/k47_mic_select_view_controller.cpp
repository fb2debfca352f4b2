/*
 * Keeps a popup grid and one microphone parameter in step, in both directions. When the popup
 * appears, or an event names this parameter, the stored value is read and its item selected
 * without notification. A choice or a step in the grid comes back as a notification, and the
 * handler for it writes the selected item's id. Because the sync is silent, reading a value does
 * not cause a write.
 */
#include "ui/views/cabinet/k47_mic_select_view_controller.h"

#include "app/product/qv_product_events.h"
#include "gui/widgets/zq_grid_widget.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/cabinet/k47_picker_grid.h"
#include "ui/views/cabinet/k47_view_edits.h"
#include "ui/widgets/k47_popup_panel_widget.h"

namespace {

constexpr uint32_t kMicIds[2] = {0x401, 0x501};
constexpr uint32_t kSourceIds[2] = {0x400, 0x500};

}  // namespace

// Any channel other than 1 gets the first channel's parameter and title.
K47MicSelectViewController::K47MicSelectViewController(QvApp* app, IOwner* owner, int32_t channel)
    : K47PopupViewController(app, kPanel), owner_(owner), paramId_(kMicIds[channel == 1 ? 1 : 0]) {
  if (ZqWidget* widget = GetWidget()) {
    grid_ = dynamic_cast<ZqGridWidget*>(widget->FindWidgetById(static_cast<int32_t>(ZqFourCC("grid"))));
  }
  K47SetUpPickerGrid(grid_);
  if (K47PopupPanelWidget* frame = GetFrame()) {
    frame->SetTitle(channel == 1 ? "Channel 2 Cabinet Mic:" : "Channel 1 Cabinet Mic:", 0);
  }
}

QvVarnholtPluginEditor* K47MicSelectViewController::GetEditor() const {
  return K47EditorOf(GetApp());
}

void K47MicSelectViewController::SyncSelection() {
  K47SyncPickerGrid(grid_, GetEditor(), paramId_);
}

// Writes nothing itself: the notifying selection comes back through HandleWidgetMessage, which
// makes the edit.
void K47MicSelectViewController::StepSelection(bool backwards) {
  K47StepPickerGrid(grid_, GetEditor(), paramId_, backwards);
}

void K47MicSelectViewController::ShowAt(ZqPoint point) {
  const K47PopupPanelWidget* frame = GetFrame();
  const int32_t w = frame ? frame->GetBounds().Width() : 0;
  const int32_t h = frame ? frame->GetBounds().Height() : 0;
  if (GetWidget()) Show(ZqRect(point.x, point.y, point.x + w, point.y + h));
}

void K47MicSelectViewController::ViewWillAppear() {
  SyncSelection();
}

void K47MicSelectViewController::HandleUIEvent(const QvUIEvent& event) {
  if (event.code == kQvEventParameterSelected && event.payload.ToUInt32() == paramId_) SyncSelection();
  QvViewController::HandleUIEvent(event);
}

void K47MicSelectViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                     void* context) {
  if (code == kZqNotifyGridSelection && grid_ && sender == grid_) {
    const int32_t written = K47WritePickerChoice(grid_, GetEditor(), paramId_);
    // Zero means nothing was selected: the owner is not told and no failure is posted.
    if (written > 0 && owner_) {
      // The choice does not touch the source parameter, so the strip may well be told 1 after a
      // microphone was picked.
      const uint32_t source = kSourceIds[paramId_ == kMicIds[1] ? 1 : 0];
      owner_->UpdateSourceDisplay(K47ReadIntParam(GetEditor(), source));
    }
    if (written < 0) K47PostEditFailure(GetApp(), "Failed to change cabinet mic.");
  }
  K47PopupViewController::HandleWidgetMessage(code, sender, data, context);
}
