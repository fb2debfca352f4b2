/*
 * Holds the table that ties each widget element name to its type code, delegate operation, default
 * size and background, and the functions that read, build and configure it. A name is turned into
 * a type code, and that code selects a table row or a fresh attribute record. Records are cloned
 * from a set of defaults built once from the same table, so changing a row changes both the lookup
 * and the defaults. Lookups scan the rows in order and return null or 0 when nothing matches.
 */
#include "gui/toolkit/skin/zq_skin_elements.h"

#include <cstring>

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/skin/zq_skin_construct.h"
#include "gui/toolkit/skin/zq_skin_element_records.h"
#include "gui/toolkit/skin/zq_skin_item_records.h"
#include "gui/toolkit/skin/zq_skin_value_records.h"

namespace {

typedef ZqS_WidgetCreateDelegate D;

// Gives a record type a plain function that fits the newRecord slot, returning the new object as
// its base type; the caller owns the result.
template <class Record>
ZqSkinAttributes* NewRecord() {
  return new Record();
}

void ReadScript(const ZqSkinReader& element, ZqSkinAttributes& record) {
  auto& script = static_cast<ZqSkinScriptAttributes&>(record);
  const ZqSkinReader file = element.Child("script");
  // sizeof gives the capacity of the record's own character array and so bounds the script text;
  // the field must stay an array, as a pointer would give the pointer's size.
  file.Text(script.script, sizeof script.script);
  file.Bool("use_script_layout", script.useScriptLayout);
}

constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// In the delegate's order.
const ZqSkinElement kElements[] = {
    {"panel_widget", kZqTypePanel, &D::CreatePanel, 100, 100, kClear, NewRecord<ZqSkinPanelAttributes>,
     ZqS_ReadPanel, ZqS_NewPanel, ZqS_ApplyPanel},
    {"scrollable_panel_widget", kZqTypeScrollablePanel, &D::CreateScrollablePanel, 100, 100, kClear,
     NewRecord<ZqSkinScrollablePanelAttributes>, ZqS_ReadScrollablePanel, ZqS_NewScrollablePanel,
     ZqS_ApplyScrollablePanel},
    {"image_widget", kZqTypeImage, &D::CreateImage, 32, 32, kClear, NewRecord<ZqSkinImageAttributes>,
     ZqS_ReadImage, ZqS_NewImage, ZqS_ApplyImage},
    {"image_menu_widget", kZqTypeImageMenu, &D::CreateImageMenu, 80, 16, kClear,
     NewRecord<ZqSkinImageMenuAttributes>, ZqS_ReadImageMenu, ZqS_NewImageMenu, ZqS_ApplyImageMenu},
    {"toggle_widget", kZqTypeToggle, &D::CreateToggle, 75, 25, kClear, NewRecord<ZqSkinButtonAttributes>,
     ZqS_ReadButton, ZqS_NewToggle, ZqS_ApplyButton},
    {"pushbutton_widget", kZqTypePushButton, &D::CreatePushButton, 75, 25, kClear,
     NewRecord<ZqSkinButtonAttributes>, ZqS_ReadButton, ZqS_NewPushButton, ZqS_ApplyButton},
    {"radio_button_widget", kZqTypeRadioButton, &D::CreateRadioButton, 50, 25, kClear,
     NewRecord<ZqSkinButtonAttributes>, ZqS_ReadButton, ZqS_NewRadioButton, ZqS_ApplyButton},
    {"radio_widget", kZqTypeRadio, &D::CreateRadioGroup, 100, 25, kClear, NewRecord<ZqSkinRadioAttributes>,
     ZqS_ReadRadio, ZqS_NewRadio, ZqS_ApplyRadio},
    {"knob_widget", kZqTypeKnob, &D::CreateKnob, 32, 32, kClear, NewRecord<ZqSkinKnobAttributes>,
     ZqS_ReadKnob, ZqS_NewKnob, ZqS_ApplyKnob},
    {"slider_widget", kZqTypeSlider, &D::CreateSlider, 100, 16, kClear, NewRecord<ZqSkinSliderAttributes>,
     ZqS_ReadSlider, ZqS_NewSlider, ZqS_ApplySlider},
    {"xy_widget", kZqTypeXY, &D::CreateXYPad, 100, 100, kBlack, NewRecord<ZqSkinXYAttributes>, ZqS_ReadXY,
     ZqS_NewXY, ZqS_ApplyXY},
    {"statusbar_widget", kZqTypeStatusBar, &D::CreateStatusBar, 50, 16, kClear,
     NewRecord<ZqSkinStatusBarAttributes>, ZqS_ReadStatusBar, ZqS_NewStatusBar, ZqS_ApplyStatusBar},
    {"text_widget", kZqTypeText, &D::CreateText, 75, 20, kClear, ZqS_NewTextRecord, ZqS_ReadTextFamily,
     ZqS_NewText, ZqS_ApplyTextWidget},
    {"text_edit_widget", kZqTypeTextEdit, &D::CreateTextEdit, 75, 20, kClear, ZqS_NewTextEditRecord,
     ZqS_ReadTextFamily, ZqS_NewTextEdit, ZqS_ApplyTextEdit},
    {"number_text_edit_widget", kZqTypeNumberTextEdit, &D::CreateNumberTextEdit, 75, 20, kClear,
     ZqS_NewNumberTextEditRecord, ZqS_ReadTextFamily, ZqS_NewNumberTextEdit, ZqS_ApplyNumberTextEdit},
    {"text_menu_widget", kZqTypeTextMenu, &D::CreateTextMenu, 80, 20, kClear, ZqS_NewTextMenuRecord,
     ZqS_ReadTextFamily, ZqS_NewTextMenu, ZqS_ApplyTextMenu},
    {"listbox_widget", kZqTypeListBox, &D::CreateListBox, 100, 200, kWhite, ZqS_NewListBoxRecord,
     ZqS_ReadItemWidget, ZqS_NewListBox, ZqS_ApplyListBox},
    {"tree_widget", kZqTypeTree, &D::CreateTree, 100, 200, kWhite, ZqS_NewTreeRecord, ZqS_ReadItemWidget,
     ZqS_NewTree, ZqS_ApplyTree},
    {"table_widget", kZqTypeTable, &D::CreateTable, 200, 200, kBlack, ZqS_NewTableRecord, ZqS_ReadItemWidget,
     ZqS_NewTable, ZqS_ApplyTable},
    {"grid_widget", kZqTypeGrid, &D::CreateGrid, 100, 200, kWhite, ZqS_NewGridRecord, ZqS_ReadItemWidget,
     ZqS_NewGrid, ZqS_ApplyGrid},
    {"updown_widget", kZqTypeUpDown, &D::CreateUpDown, 16, 32, kClear, NewRecord<ZqSkinUpDownAttributes>,
     ZqS_ReadUpDown, ZqS_NewUpDown, ZqS_ApplyUpDown},
    {"custom_widget", kZqTypeCustom, &D::CreateCustom, 100, 100, kWhite, NewRecord<ZqSkinAttributes>, nullptr,
     nullptr, nullptr},
    {"script_widget", kZqTypeScript, &D::CreateScript, 100, 100, kWhite, NewRecord<ZqSkinScriptAttributes>,
     ReadScript, nullptr, nullptr},
};

constexpr size_t kElementCount = sizeof kElements / sizeof kElements[0];

// Each type's static default record, made once from the table.
const ZqSkinAttributes* DefaultRecord(size_t index) {
  // The initialiser of a function-local static runs once, on the first call, and C++ makes
  // concurrent first callers wait for it. The records are then kept for the life of the program.
  static const ZqSkinAttributes* const* records = [] {
    // Static, because the pointer returned from the lambda must outlive it.
    static const ZqSkinAttributes* made[kElementCount];
    for (size_t i = 0; i < kElementCount; ++i) {
      ZqSkinAttributes* r = kElements[i].newRecord();
      r->type = kElements[i].type;
      // Table values overwrite whatever the record's constructor set for these common fields: a
      // slider starts at 100 by 16 with background 0x00000000.
      r->common.width = kElements[i].width;
      r->common.height = kElements[i].height;
      r->common.fill.color = kElements[i].background;
      made[i] = r;
    }
    return made;
  }();
  return records[index];
}

}  // namespace

// Callers must check a row's function pointers before use: "custom_widget" has null readOwn,
// construct and applyOwn, and "script_widget" has null construct and applyOwn.
const ZqSkinElement* ZqS_FindElement(ZqWidgetType type) {
  for (const ZqSkinElement& e : kElements) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

ZqWidgetType ZqS_ElementType(const char* name) {
  if (!name) return 0;
  // The document element has no table row, so its name is matched here; passing its type to
  // ZqS_FindElement gives null.
  if (std::strcmp(name, "zq") == 0) return kZqTypeSkinRoot;
  for (const ZqSkinElement& e : kElements) {
    if (std::strcmp(name, e.name) == 0) return e.type;
  }
  return 0;
}

ZqSkinAttributes* ZqS_NewAttributes(ZqWidgetType type) {
  for (size_t i = 0; i < kElementCount; ++i) {
    // Cloning keeps the shared default unchanged while the caller edits and owns its copy. A
    // derived record has to override Clone to copy its own type, or its own fields would be lost
    // and later downcasts would be invalid.
    if (kElements[i].type == type) return DefaultRecord(i)->Clone();
  }
  return nullptr;
}
