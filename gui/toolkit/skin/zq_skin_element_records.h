// The records of the container, image and button elements: the common part
// followed by each type's own properties, with their defaults.
#pragma once

#include <cstdint>

#include "gui/toolkit/skin/zq_skin_attributes.h"
#include "gui/toolkit/skin/zq_skin_groups.h"

class ZqScrollWidget;

constexpr uint32_t kZqSkinDisabledColor = 0x40808080u;

// "panel_widget".
struct ZqSkinPanelAttributes : ZqSkinAttributes {
  ZqSkinAttributes* Clone() const override { return new ZqSkinPanelAttributes(*this); }
  uint32_t disabledColor = kZqSkinDisabledColor;
  ZqSkinScrolling scrolling;
};

// A scrollable panel's own bar ("vscroll", "hscroll").
struct ZqSkinScrollBar {
  uint32_t width = 16;
  uint32_t borderColor = 0xFF000000u;
  uint32_t borderThickness = 1;
  uint32_t bgColor = 0xFFFFFFFFu;
  ZqSkinArrowButtons arrows;
  uint32_t thumbColor = 0xFF000000u;
  uint32_t thumbHiliteColor = 0xFF000000u;
  bool autoHide = true;
};

// "scrollable_panel_widget": "line" and "page" are its own steps.
struct ZqSkinScrollablePanelAttributes : ZqSkinAttributes {
  ZqSkinAttributes* Clone() const override { return new ZqSkinScrollablePanelAttributes(*this); }
  uint32_t disabledColor = kZqSkinDisabledColor;
  uint32_t redrawInterval = 0;  // stored for the panel; its meaning is the panel's
  int32_t vLine = 1;
  int32_t vPage = -1;
  ZqSkinScrollBar vBar;
  int32_t hLine = 1;
  int32_t hPage = -1;
  ZqSkinScrollBar hBar;
};

// "radio_widget".
struct ZqSkinRadioAttributes : ZqSkinAttributes {
  ZqSkinAttributes* Clone() const override { return new ZqSkinRadioAttributes(*this); }
  uint32_t disabledColor = kZqSkinDisabledColor;
};

// "image_widget".
struct ZqSkinImageAttributes : ZqSkinAttributes {
  ZqSkinAttributes* Clone() const override { return new ZqSkinImageAttributes(*this); }
  uint32_t opacity = 255;
  uint32_t index = 0;
};

// "image_menu_widget".
struct ZqSkinImageMenuAttributes : ZqSkinAttributes {
  ZqSkinAttributes* Clone() const override { return new ZqSkinImageMenuAttributes(*this); }
  ZqSkinMenu menu;
};

// "updown_widget": its arrow buttons have no size of their own.
struct ZqSkinUpDownAttributes : ZqSkinAttributes {
  ZqSkinUpDownAttributes() { arrows.size = 0; }
  ZqSkinAttributes* Clone() const override { return new ZqSkinUpDownAttributes(*this); }
  uint32_t disabledColor = kZqSkinDisabledColor;
  uint32_t focusColor = 0;
  ZqSkinArrowButtons arrows;
};

// "statusbar_widget".
struct ZqSkinStatusBarAttributes : ZqSkinAttributes {
  ZqSkinAttributes* Clone() const override { return new ZqSkinStatusBarAttributes(*this); }
  int32_t fillTop = 0;
  int32_t fillLeft = 0;
  uint32_t fillWidth = 1;
  uint32_t fillHeight = 1;
  uint32_t fillImage = 0;
  bool tile = true;
  uint32_t fillColor = 0;
  ZqSkinRange range;
};

// "pushbutton_widget", "toggle_widget" and "radio_button_widget" share one
// layout; the range counts for toggles only, the repeat for push buttons.
struct ZqSkinButtonAttributes : ZqSkinAttributes {
  ZqSkinButtonAttributes() {
    icon.index = -1;
    range.maximum = 1;
  }
  ZqSkinAttributes* Clone() const override { return new ZqSkinButtonAttributes(*this); }
  uint32_t disabledOpacity = 128;
  uint32_t focusColor = 0;
  int32_t iconPlacement = -1;  // stored for the button; its meaning is the button's
  int32_t iconSpacing = 4;
  ZqSkinIcon icon;
  ZqSkinRange range;
  ZqSkinText text;
  ZqSkinState active;
  ZqSkinState hilite;
  ZqSkinButtonRepeat repeat;
};

// Readers and appliers of the element table (zq_skin_containers.cpp,
// zq_skin_buttons.cpp). Each applier leaves a widget of another class
// alone.
void ZqS_ReadPanel(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyPanel(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ReadScrollablePanel(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyScrollablePanel(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ReadRadio(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyRadio(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ReadImage(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyImage(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ReadImageMenu(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyImageMenu(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ReadUpDown(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyUpDown(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ReadStatusBar(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyStatusBar(ZqWidget* widget, const ZqSkinAttributes& record);
void ZqS_ReadButton(const ZqSkinReader& element, ZqSkinAttributes& record);
void ZqS_ApplyButton(ZqWidget* widget, const ZqSkinAttributes& record);

// A scrollable panel's bar record onto the bar.
void ZqS_ApplyScrollBar(ZqScrollWidget* bar, const ZqSkinScrollBar& record);
