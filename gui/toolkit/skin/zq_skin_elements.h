// The element vocabulary: for each of the 23 widget element names its type
// code, the delegate operation asked for it, the defaults of its record,
// and how the engine reads, builds and configures it.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/skin/zq_skin_attributes.h"
#include "gui/toolkit/skin/zq_skin_engine.h"

class ZqWidget;

struct ZqSkinElement {
  typedef ZqWidget* (ZqS_WidgetCreateDelegate::*CreateOperation)(int32_t id, int32_t parentId);

  const char* name;
  ZqWidgetType type;
  CreateOperation create;
  uint32_t width;  // record defaults of the common part
  uint32_t height;
  uint32_t background;
  // A record of the type with its own part's defaults.
  ZqSkinAttributes* (*newRecord)();
  // The type's own properties, after the common ones; may be null.
  void (*readOwn)(const ZqSkinReader& element, ZqSkinAttributes& record);
  // The engine's own widget (bounds 0, 0, 1, 1); null: none without the
  // delegate.
  ZqWidget* (*construct)(int32_t id);
  // The type's own properties onto a built widget; may be null.
  void (*applyOwn)(ZqWidget* widget, const ZqSkinAttributes& record);
};

constexpr ZqWidgetType kZqTypeSkinRoot = ZqFourCC("root");  // the document element "zq"
constexpr ZqWidgetType kZqTypeCustom = ZqFourCC("cust");
constexpr ZqWidgetType kZqTypeScript = ZqFourCC("scrp");

// The element of type, or null (also for 'root').
const ZqSkinElement* ZqS_FindElement(ZqWidgetType type);
// The type of an element name, compared exactly: 'root' for "zq", 0 for a
// name that is not in the vocabulary.
ZqWidgetType ZqS_ElementType(const char* name);
