// The records of the value elements (knob, slider, XY pad) and the four text
// elements: the common part followed by each type's own properties, with
// their defaults.
#pragma once

#include <cstdint>

#include "gui/toolkit/skin/zq_skin_attributes.h"
#include "gui/toolkit/skin/zq_skin_groups.h"

// "knob_widget".
struct ZqSkinKnobAttributes : ZqSkinAttributes {
  ZqSkinAttributes* Clone() const override { return new ZqSkinKnobAttributes(*this); }
  uint32_t focusColor = 0;
  uint32_t disabledOpacity = 128;
  ZqSkinRange range;
  bool snapDefault = false;
  int32_t snapValue = 0;
  uint32_t smoothing = 0;
  ZqSkinPrecision precision;
  ZqSkinStepping stepping;
};

// "slider_widget": precision and stepping "mouse" are read and unused.
struct ZqSkinSliderAttributes : ZqSkinAttributes {
  ZqSkinSliderAttributes() {
    precision.mouse = 0;
    stepping.mouse = 0;
  }
  ZqSkinAttributes* Clone() const override { return new ZqSkinSliderAttributes(*this); }
  int32_t thumbCenterX = 0;
  int32_t thumbCenterY = 0;
  uint32_t thumbImage = 0;
  int32_t thumbWidth = 1;
  int32_t thumbHeight = 1;
  uint32_t thumbColor = 0xFF000000u;
  int32_t trackX = 8;  // start of the travel
  int32_t trackY = 8;
  int32_t pixelRange = 84;  // travel length in pixels
  int32_t endMargin = -1;
  uint32_t disabledOpacity = 128;
  bool vertical = false;
  ZqSkinRange range;
  bool snapDefault = false;
  int32_t snapValue = 0;
  int32_t snapThreshold = 0;
  uint32_t smoothing = 0;
  ZqSkinPrecision precision;
  ZqSkinStepping stepping;
};

// "xy_widget": one range and one stepping per axis.
struct ZqSkinXYAttributes : ZqSkinAttributes {
  ZqSkinXYAttributes() {
    precision.mouse = 0;
    steppingX.mouse = steppingY.mouse = 0;
  }
  ZqSkinAttributes* Clone() const override { return new ZqSkinXYAttributes(*this); }
  int32_t thumbCenterX = 8;
  int32_t thumbCenterY = 8;
  uint32_t thumbImage = 0;
  int32_t thumbIndex = -1;  // -1: the frame follows the state
  int32_t thumbWidth = 16;
  int32_t thumbHeight = 16;
  uint32_t thumbColor = 0xFFFFFFFFu;
  int32_t thumbShape = 0;
  int32_t marginLeft = -1;
  int32_t marginTop = -1;
  int32_t marginRight = -1;
  int32_t marginBottom = -1;
  uint32_t disabledOpacity = 128;
  ZqSkinRange rangeX;
  ZqSkinRange rangeY;
  bool snapDefault = false;
  int32_t snapX = 0;
  int32_t snapY = 0;
  int32_t snapThreshold = 0;
  uint32_t smoothing = 0;
  ZqSkinPrecision precision;
  ZqSkinStepping steppingX;
  ZqSkinStepping steppingY;
};

// The four text elements share one layout; each reads only its own
// properties (the element's text group defaults are set by its type).
struct ZqSkinTextFamilyAttributes : ZqSkinAttributes {
  ZqSkinAttributes* Clone() const override { return new ZqSkinTextFamilyAttributes(*this); }
  uint32_t focusColor = 0;
  ZqSkinText text;
  uint32_t textLimit = 0;  // characters; 0: unlimited
  bool keepActiveText = false;
  bool secure = false;
  bool activateOnFocus = false;
  bool wantsReturn = false;
  ZqSkinRange range;
  ZqSkinPrecision precision;
  ZqSkinStepping stepping;
  int32_t chevronPos = 9;  // stored for the text menu; its meaning is the menu's
  int32_t chevronSize = -1;
  uint32_t chevronImage = 0;
  ZqSkinMenu menu;
  ZqSkinArrowButtons arrows;
  ZqSkinScrolling scrolling;
};

// Record makers with each text element's defaults.
ZqSkinAttributes* ZqS_NewTextRecord();
ZqSkinAttributes* ZqS_NewTextEditRecord();
ZqSkinAttributes* ZqS_NewNumberTextEditRecord();
ZqSkinAttributes* ZqS_NewTextMenuRecord();

// Readers and appliers of the element table (zq_skin_value_widgets.cpp,
// zq_skin_text_widgets.cpp). Each applier leaves a widget of another class
// alone.
void ZqS_ReadKnob(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyKnob(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ReadSlider(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplySlider(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ReadXY(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyXY(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ReadTextFamily(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyTextWidget(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ApplyTextEdit(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ApplyNumberTextEdit(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ApplyTextMenu(ZqWidget* widget, const ZqSkinAttributes& record);
