/*
 * Turns a skin file into a tree of widgets through the XML engine's interface. A load parses the
 * file, builds a widget for each known element under the root by recursion, frees the parsed
 * nodes, and only then attaches and notifies the finished widgets. The element's name selects a
 * table row whose member pointer tells which delegate slot to ask, and a null answer is replaced
 * by a plain panel, so the nesting survives a delegate that builds nothing. Each element's numeric
 * id is handed down as the parent id of its children.
 */
#include "app/framework/testing/test_skin_loader.h"

#include <cstdlib>
#include <cstring>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_fill.h"
#include "gui/toolkit/core/zq_panel_widget.h"

namespace {

typedef ZqWidget* (ZqS_WidgetCreateDelegate::*Slot)(int32_t, int32_t);

struct Kind {
  const char* name;
  const char* element;  // the skin vocabulary's name of the kind
  Slot slot;
};

// A row accepts both spellings of a kind, so "knob" and "knob_widget" end in the same slot. An
// element whose name is in no row is not built.
const Kind kKinds[] = {
    {"panl", "panel_widget", &ZqS_WidgetCreateDelegate::CreatePanel},
    {"scpn", "scrollable_panel_widget", &ZqS_WidgetCreateDelegate::CreateScrollablePanel},
    {"imag", "image_widget", &ZqS_WidgetCreateDelegate::CreateImage},
    {"imnu", "image_menu_widget", &ZqS_WidgetCreateDelegate::CreateImageMenu},
    {"togl", "toggle_widget", &ZqS_WidgetCreateDelegate::CreateToggle},
    {"pbtn", "pushbutton_widget", &ZqS_WidgetCreateDelegate::CreatePushButton},
    {"rdbt", "radio_button_widget", &ZqS_WidgetCreateDelegate::CreateRadioButton},
    {"rdio", "radio_widget", &ZqS_WidgetCreateDelegate::CreateRadioGroup},
    {"knob", "knob_widget", &ZqS_WidgetCreateDelegate::CreateKnob},
    {"sldr", "slider_widget", &ZqS_WidgetCreateDelegate::CreateSlider},
    {"xy__", "xy_widget", &ZqS_WidgetCreateDelegate::CreateXYPad},
    {"stat", "statusbar_widget", &ZqS_WidgetCreateDelegate::CreateStatusBar},
    {"text", "text_widget", &ZqS_WidgetCreateDelegate::CreateText},
    {"tedt", "text_edit_widget", &ZqS_WidgetCreateDelegate::CreateTextEdit},
    {"nted", "number_text_edit_widget", &ZqS_WidgetCreateDelegate::CreateNumberTextEdit},
    {"tmnu", "text_menu_widget", &ZqS_WidgetCreateDelegate::CreateTextMenu},
    {"list", "listbox_widget", &ZqS_WidgetCreateDelegate::CreateListBox},
    {"tree", "tree_widget", &ZqS_WidgetCreateDelegate::CreateTree},
    {"tabl", "table_widget", &ZqS_WidgetCreateDelegate::CreateTable},
    {"grid", "grid_widget", &ZqS_WidgetCreateDelegate::CreateGrid},
    {"updn", "updown_widget", &ZqS_WidgetCreateDelegate::CreateUpDown},
    {"cust", "custom_widget", &ZqS_WidgetCreateDelegate::CreateCustom},
    {"scrp", "script_widget", &ZqS_WidgetCreateDelegate::CreateScript},
};

// Reads a decimal attribute; an empty text counts as absent and yields 0. The flag is only ever
// set here, never cleared, so one flag shared by several calls tells whether at least one
// attribute was there.
int32_t IntAttribute(IZqS_XMLEngine* engine, ZqS_XMLNode* node, const char* name, bool* present) {
  char text[32];
  engine->GetAttribute(node, name, text, sizeof text);
  if (text[0] == '\0') return 0;
  *present = true;
  // Parsing stops at the first character that is no digit: "12px" gives 12, and "abc" gives 0 but
  // still counts as present.
  return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// The first child of that name wins; null when there is none.
ZqS_XMLNode* FindProperty(IZqS_XMLEngine* engine, ZqS_XMLNode* node, const char* name) {
  const int32_t count = engine->GetChildCount(node);
  for (int32_t i = 0; i < count; ++i) {
    ZqS_XMLNode* child = engine->GetChild(node, i);
    if (std::strcmp(engine->GetNodeName(child), name) == 0) return child;
  }
  return nullptr;
}

// Enough of the skin's look to see a panel's layout: the bounds, a solid
// background and the visible flag.
void ApplyLook(IZqS_XMLEngine* engine, ZqS_XMLNode* node, ZqWidget* widget) {
  bool placed = false;
  const int32_t left = IntAttribute(engine, node, "left", &placed);
  const int32_t top = IntAttribute(engine, node, "top", &placed);
  const int32_t width = IntAttribute(engine, node, "width", &placed);
  const int32_t height = IntAttribute(engine, node, "height", &placed);
  // One attribute is enough to place the widget, the others counting as 0: left 10 and width 100
  // alone give the rectangle (10, 0, 110, 0). With none, the bounds the widget was created with
  // stay.
  if (placed) widget->SetBounds(ZqRect(left, top, left + width, top + height), false);
  char text[32];
  if (ZqS_XMLNode* colour = FindProperty(engine, node, "bg_color")) {
    engine->GetNodeText(colour, text, sizeof text);
    widget->SetFill(ZqFill(ZqColor::FromArgb(static_cast<uint32_t>(std::strtoul(text, nullptr, 16)))), false);
  }
  if (ZqS_XMLNode* visible = FindProperty(engine, node, "visible")) {
    engine->GetNodeText(visible, text, sizeof text);
    // Any other text, "true" included, hides the widget.
    const bool yes = std::strcmp(text, "yes") == 0 || std::strcmp(text, "Yes") == 0 || std::strcmp(text, "YES") == 0;
    widget->SetVisible(yes, false);
  }
}

ZqWidget* Build(IZqS_XMLEngine* engine, ZqS_XMLNode* node, ZqS_WidgetCreateDelegate* delegate, int32_t parentId) {
  const char* name = engine->GetNodeName(node);
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds) {
    if (std::strcmp(k.name, name) == 0 || std::strcmp(k.element, name) == 0) kind = &k;
  }
  // Returning before the children are visited is what drops the whole subtree.
  if (!kind) return nullptr;
  // The engine's fixed attribute buffer.
  char idText[32];
  engine->GetAttribute(node, "id", idText, sizeof idText);
  // An id that is not four characters long becomes 0, which the children then receive as their
  // parent id, just as top-level elements do.
  const int32_t id = QvTestFourCC(idText);
  ZqWidget* widget = delegate ? (delegate->*(kind->slot))(id, parentId) : nullptr;
  if (!widget) widget = new ZqPanelWidget(id);
  ApplyLook(engine, node, widget);
  const int32_t count = engine->GetChildCount(node);
  for (int32_t i = 0; i < count; ++i) {
    if (ZqWidget* child = Build(engine, engine->GetChild(node, i), delegate, id)) widget->AddChild(child, false);
  }
  return widget;
}

}  // namespace

int32_t QvTestFourCC(const char* text) {
  if (!text || std::strlen(text) != 4) return 0;
  // Read as unsigned, since a byte above 0x7F in a signed char would spread its sign over the
  // higher bytes. The first character lands on top: "abcd" gives 0x61626364.
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                              static_cast<uint32_t>(b[2]) << 8 | b[3]);
}

int32_t QvTestLoadSkin(IZqS_XMLEngine* engine, const char* path, ZqS_WidgetCreateDelegate* delegate,
                       ZqWidget* parent, bool broadcast, ZqWidget** first) {
  // Cleared before the arguments are checked, so a failed load leaves null here too.
  if (first) *first = nullptr;
  if (!engine || !path || !first) return -2;
  ZqS_XMLNode* root = nullptr;
  const int32_t loaded = engine->LoadFile(path, &root);
  if (loaded != 0) return loaded;
  std::vector<ZqWidget*> built;
  const int32_t count = engine->GetChildCount(root);
  for (int32_t i = 0; i < count; ++i) {
    if (ZqWidget* widget = Build(engine, engine->GetChild(root, i), delegate, 0)) built.push_back(widget);
  }
  engine->DeleteNode(root);
  for (size_t i = 0; i < built.size(); ++i) {
    if (parent) {
      parent->AddChild(built[i], false);
    } else if (i > 0) {
      delete built[i];  // without a parent only the first is handed out
      continue;
    }
    // Sent after AddChild, so a widget that has a parent is already attached when the event
    // arrives.
    if (broadcast) built[i]->BroadcastWindowEvent(kZqWindowEventSkinBuilt);
  }
  *first = built.empty() ? nullptr : built[0];
  return 0;
}
