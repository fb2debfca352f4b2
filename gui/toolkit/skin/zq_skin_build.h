// Building widgets from a parsed skin: each node becomes the delegate's
// widget or the engine's own, configured from its record, with its child
// nodes built and attached beneath it.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/draw/zq_rect.h"
#include "gui/toolkit/skin/zq_skin_attributes.h"
#include "gui/toolkit/skin/zq_skin_engine.h"
#include "gui/toolkit/skin/zq_skin_node.h"

class ZqWidget;

// Where each built widget keeps its node while the load runs (a pointer
// variant); cleared when the load ends.
constexpr uint64_t kZqSkinNodeProperty = ZqFourCC("wdsc");

// The configured widget of node with its children attached, or null: for
// a node that is no widget element's, for a custom widget the delegate
// does not make, and for an include that builds nothing. parentId is the
// id the delegate is told.
ZqWidget* ZqS_BuildWidget(int32_t parentId, const ZqSkinNode* node, ZqS_WidgetCreateDelegate* delegate,
                          IZqS_XMLEngine* engine);

// Bounds (sizes over 32,767 held there, the far edges held to int32),
// layout, image, fill, border, corners, enabled and visible. A width or
// height of 0 takes the image's frame size (1 without an image).
void ZqS_ApplyCommonAttributes(ZqWidget* widget, const ZqSkinAttributes& record);

// The margins and the percent position and size (-1 each: unset).
void ZqS_ApplySkinLayout(ZqWidget* widget, const ZqSkinCommon& common);

// left, top, left + width, top + height with each size held to 32,767
// and each far edge to the int32 range.
ZqRect ZqS_SkinBounds(int32_t left, int32_t top, uint32_t width, uint32_t height);

// The widget an included skin file gives for a "script_widget" record, or
// null (zq_skin_script.cpp).
ZqWidget* ZqS_IncludeScript(const ZqSkinScriptAttributes& record, ZqS_WidgetCreateDelegate* delegate,
                            IZqS_XMLEngine* engine);
