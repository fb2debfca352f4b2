// ZqSkinAttributes: what a skin element says, read once from its XML into a
// record of its type before any widget is built. Every record starts as a
// copy of its type's static default: the properties every element has
// (identity, geometry, layout, background, border, state) and, in derived
// records, the type's own.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/skin/zq_skin_fill.h"
#include "gui/toolkit/skin/zq_skin_reader.h"
#include "gui/toolkit/skin/zq_skin_values.h"

struct ZqSkinCommon {
  int32_t id = 1;
  char name[kZqSkinNameSize] = {};  // kept, never applied
  int32_t left = 0;
  int32_t top = 0;
  uint32_t width = 0;  // 0: the width of a frame of the image
  uint32_t height = 0;
  int32_t anchor[4] = {-1, -1, -1, -1};    // margins left, top, right, bottom; -1 unset
  int32_t relative[4] = {-1, -1, -1, -1};  // x, y, width, height in percent; -1 unset
  int32_t xAlign = 1;                      // anchors of the percent position
  int32_t yAlign = 1;
  bool visible = true;
  bool enabled = true;
  ZqSkinFill fill;
  uint32_t image = 0;
  int32_t scaleMode = 0;
  uint32_t borderColor = 0;
  uint32_t borderThickness = 1;
  uint32_t cornerRadius = 0;
  uint8_t cornerMask = 15;  // 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right
};

struct ZqSkinAttributes {
  ZqSkinAttributes() = default;
  ZqSkinAttributes(const ZqSkinAttributes&) = default;
  ZqSkinAttributes& operator=(const ZqSkinAttributes&) = delete;
  virtual ~ZqSkinAttributes() = default;
  // A copy of the whole record, own part included.
  virtual ZqSkinAttributes* Clone() const { return new ZqSkinAttributes(*this); }

  ZqWidgetType type = 0;
  ZqSkinCommon common;
};

// "script_widget": the skin file it includes.
struct ZqSkinScriptAttributes : ZqSkinAttributes {
  ZqSkinAttributes* Clone() const override { return new ZqSkinScriptAttributes(*this); }

  char script[kZqSkinFileSize] = {};
  bool useScriptLayout = false;  // keep the included widget's own geometry and layout
};

// A new record holding type's defaults, or null for a type that is not an
// element's.
ZqSkinAttributes* ZqS_NewAttributes(ZqWidgetType type);

// The common properties of element into the record.
void ZqS_ReadCommonAttributes(const ZqSkinReader& element, ZqSkinCommon& common);
