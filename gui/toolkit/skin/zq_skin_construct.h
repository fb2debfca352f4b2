// The widgets the engine builds itself when the delegate gives none, one
// constructor per element type, each at bounds 0, 0, 1, 1.
#pragma once

#include <cstdint>

class ZqWidget;

ZqWidget* ZqS_NewPanel(int32_t id);
ZqWidget* ZqS_NewScrollablePanel(int32_t id);
ZqWidget* ZqS_NewImage(int32_t id);
ZqWidget* ZqS_NewImageMenu(int32_t id);
ZqWidget* ZqS_NewToggle(int32_t id);
ZqWidget* ZqS_NewPushButton(int32_t id);
ZqWidget* ZqS_NewRadioButton(int32_t id);
ZqWidget* ZqS_NewRadio(int32_t id);
ZqWidget* ZqS_NewKnob(int32_t id);
ZqWidget* ZqS_NewSlider(int32_t id);
ZqWidget* ZqS_NewXY(int32_t id);
ZqWidget* ZqS_NewStatusBar(int32_t id);
ZqWidget* ZqS_NewText(int32_t id);
ZqWidget* ZqS_NewTextEdit(int32_t id);
ZqWidget* ZqS_NewNumberTextEdit(int32_t id);
ZqWidget* ZqS_NewTextMenu(int32_t id);
ZqWidget* ZqS_NewUpDown(int32_t id);

// The item widgets (zq_skin_item_widgets.cpp): the list box, tree, table
// and grid classes join the toolkit separately; until each is wired in
// here its element comes from the delegate alone.
ZqWidget* ZqS_NewListBox(int32_t id);
ZqWidget* ZqS_NewTree(int32_t id);
ZqWidget* ZqS_NewTable(int32_t id);
ZqWidget* ZqS_NewGrid(int32_t id);
