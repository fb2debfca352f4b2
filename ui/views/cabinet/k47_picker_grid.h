// The grid of a picker as the list of one int parameter's values: each
// item's id is a value. Shared by the cabinet and microphone pickers and
// the previous/next buttons that step through them.
#pragma once

#include <cstdint>

class QvVarnholtPluginEditor;
class ZqGridWidget;

// Single selection, disabled items not selectable, nothing selected.
void K47SetUpPickerGrid(ZqGridWidget* grid);
// Selects the first item whose id is the parameter's value, without
// notification; a value no item carries (or a failed read, which counts as
// 0) leaves the selection as it is.
void K47SyncPickerGrid(ZqGridWidget* grid, QvVarnholtPluginEditor* editor, uint32_t paramId);
// After the sync, the item before (backwards) or after the selected one,
// with notification. Off the end, or onto an empty slot, backwards wraps to
// the last item and forwards to the first selectable one; a disabled item
// is not selected, so stepping stops at it.
void K47StepPickerGrid(ZqGridWidget* grid, QvVarnholtPluginEditor* editor, uint32_t paramId, bool backwards);
// The selected item's id written to the parameter as one edit: 1 written,
// -1 refused (or no editor), 0 nothing selected.
int32_t K47WritePickerChoice(const ZqGridWidget* grid, QvVarnholtPluginEditor* editor, uint32_t paramId);
// The parameter's value, 0 when it cannot be read.
int32_t K47ReadIntParam(QvVarnholtPluginEditor* editor, uint32_t paramId);
