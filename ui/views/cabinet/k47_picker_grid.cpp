/*
 * Treats the grid's selection and the parameter as two copies of one choice, with the parameter
 * leading: a step first selects the stored value again, then moves from there. Neither the sync
 * nor the step writes; the step only notifies, and the edit happens when the receiver of that
 * notification calls K47WritePickerChoice.
 */
#include "ui/views/cabinet/k47_picker_grid.h"

#include "gui/widgets/zq_grid_widget.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

void K47SetUpPickerGrid(ZqGridWidget* grid) {
  if (!grid) return;
  grid->SetSingleSelection();
  grid->SetDisabledSelectable(false);
  grid->ClearSelection();
}

int32_t K47ReadIntParam(QvVarnholtPluginEditor* editor, uint32_t paramId) {
  TorsaCore_Param_Value value{};
  if (!editor || editor->GetParameter(static_cast<int32_t>(paramId), &value) < 0) return 0;
  switch (value.type) {
    case 1:
      return value.value.b ? 1 : 0;
    case 3:
      return static_cast<int32_t>(value.value.f);
    default:
      return value.value.i;
  }
}

void K47SyncPickerGrid(ZqGridWidget* grid, QvVarnholtPluginEditor* editor, uint32_t paramId) {
  if (!grid) return;
  const int32_t index = grid->FindItemIndexById(K47ReadIntParam(editor, paramId));
  if (index >= 0) grid->SelectItem(0, index, false);
}

void K47StepPickerGrid(ZqGridWidget* grid, QvVarnholtPluginEditor* editor, uint32_t paramId, bool backwards) {
  if (!grid) return;
  K47SyncPickerGrid(grid, editor, paramId);
  const int32_t count = grid->GetItemCount();
  const int32_t selected = grid->GetSelectedIndex();
  // Taken as unsigned: one before "none" (-1) is past every count.
  const auto candidate = static_cast<uint32_t>(backwards ? selected - 1 : selected + 1);
  // With 12 items, forwards from 11 gives 12, which fails the test and wraps. Backwards from 0
  // gives -1, as unsigned 4294967295, and wraps too.
  if (candidate < static_cast<uint32_t>(count) && grid->GetItem(static_cast<int32_t>(candidate))) {
    grid->SelectItem(0, static_cast<int32_t>(candidate), true);
  } else if (backwards) {
    grid->SelectItem(0, count - 1, true);
  } else {
    grid->SelectItem(0, grid->FirstSelectableIndex(), true);
  }
}

int32_t K47WritePickerChoice(const ZqGridWidget* grid, QvVarnholtPluginEditor* editor, uint32_t paramId) {
  const ZqGridWidget::GRIDITEM* item = grid ? grid->GetSelectedItem() : nullptr;
  if (!item) return 0;
  TorsaCore_Param_Value value{};
  value.type = 2;
  value.value.i = item->id;
  return editor && editor->SetParameter(kQvGestureSingle, static_cast<int32_t>(paramId), &value) ? 1 : -1;
}
