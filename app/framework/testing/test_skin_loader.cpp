#include "app/framework/testing/test_skin_loader.h"

#include <cstring>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_panel_widget.h"

namespace {

typedef ZqWidget* (ZqS_WidgetCreateDelegate::*Slot)(int32_t, int32_t);

struct Kind {
  const char* name;
  Slot slot;
};

const Kind kKinds[] = {
    {"panl", &ZqS_WidgetCreateDelegate::CreatePanel},
    {"scpn", &ZqS_WidgetCreateDelegate::CreateScrollablePanel},
    {"imag", &ZqS_WidgetCreateDelegate::CreateImage},
    {"imnu", &ZqS_WidgetCreateDelegate::CreateImageMenu},
    {"togl", &ZqS_WidgetCreateDelegate::CreateToggle},
    {"pbtn", &ZqS_WidgetCreateDelegate::CreatePushButton},
    {"rdbt", &ZqS_WidgetCreateDelegate::CreateRadioButton},
    {"rdio", &ZqS_WidgetCreateDelegate::CreateRadioGroup},
    {"knob", &ZqS_WidgetCreateDelegate::CreateKnob},
    {"sldr", &ZqS_WidgetCreateDelegate::CreateSlider},
    {"xy__", &ZqS_WidgetCreateDelegate::CreateXYPad},
    {"stat", &ZqS_WidgetCreateDelegate::CreateStatusBar},
    {"text", &ZqS_WidgetCreateDelegate::CreateText},
    {"tedt", &ZqS_WidgetCreateDelegate::CreateTextEdit},
    {"nted", &ZqS_WidgetCreateDelegate::CreateNumberTextEdit},
    {"tmnu", &ZqS_WidgetCreateDelegate::CreateTextMenu},
    {"list", &ZqS_WidgetCreateDelegate::CreateListBox},
    {"tree", &ZqS_WidgetCreateDelegate::CreateTree},
    {"tabl", &ZqS_WidgetCreateDelegate::CreateTable},
    {"grid", &ZqS_WidgetCreateDelegate::CreateGrid},
    {"updn", &ZqS_WidgetCreateDelegate::CreateUpDown},
    {"cust", &ZqS_WidgetCreateDelegate::CreateCustom},
    {"scrp", &ZqS_WidgetCreateDelegate::CreateScript},
};

ZqWidget* Build(IZqS_XMLEngine* engine, ZqS_XMLNode* node, ZqS_WidgetCreateDelegate* delegate, int32_t parentId) {
  const char* name = engine->GetNodeName(node);
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds) {
    if (std::strcmp(k.name, name) == 0) kind = &k;
  }
  if (!kind) return nullptr;
  // The engine's fixed attribute buffer.
  char idText[32];
  engine->GetAttribute(node, "id", idText, sizeof idText);
  const int32_t id = QvTestFourCC(idText);
  ZqWidget* widget = delegate ? (delegate->*(kind->slot))(id, parentId) : nullptr;
  if (!widget) widget = new ZqPanelWidget(id);
  const int32_t count = engine->GetChildCount(node);
  for (int32_t i = 0; i < count; ++i) {
    if (ZqWidget* child = Build(engine, engine->GetChild(node, i), delegate, id)) widget->AddChild(child, false);
  }
  return widget;
}

}  // namespace

int32_t QvTestFourCC(const char* text) {
  if (!text || std::strlen(text) != 4) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
                              static_cast<uint32_t>(b[2]) << 8 | b[3]);
}

int32_t QvTestLoadSkin(IZqS_XMLEngine* engine, const char* path, ZqS_WidgetCreateDelegate* delegate,
                       ZqWidget* parent, bool broadcast, ZqWidget** first) {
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
    if (broadcast) built[i]->BroadcastWindowEvent(kZqWindowEventSkinBuilt);
  }
  *first = built.empty() ? nullptr : built[0];
  return 0;
}
