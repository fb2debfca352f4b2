// ZqSkinNode: one widget element of a skin document, parsed: its type, its
// record and its child widget elements in document order. A node owns its
// record and its children; the top node belongs to the load that parsed it.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/skin/zq_skin_attributes.h"
#include "gui/toolkit/skin/zq_skin_engine.h"

struct ZqSkinNode {
  explicit ZqSkinNode(ZqWidgetType nodeType);
  ZqSkinNode(const ZqSkinNode&) = delete;
  ZqSkinNode& operator=(const ZqSkinNode&) = delete;
  // The record first (with whatever item lists it owns), then the children.
  ~ZqSkinNode();

  uint32_t ChildCount() const { return static_cast<uint32_t>(children.size()); }

  ZqWidgetType type;
  ZqSkinAttributes* attributes = nullptr;  // null for the document element "zq"
  std::vector<ZqSkinNode*> children;       // as many as the element holds
  ZqSkinNode* parent = nullptr;
};

// The node tree of element and everything inside it, records read; null
// when the element's name is not a widget element's or "zq". Elements of
// other names are skipped with all they hold.
ZqSkinNode* ZqS_ParseTree(IZqS_XMLEngine* engine, ZqS_XMLNode* element);
