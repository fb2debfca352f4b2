// The property groups several skin elements share: font, text block, icon,
// value range, precision and stepping, auto-repeat, state styles, arrow
// buttons, scrolling with its bar look, and popup menus with their items.
// Each group has a record with the defaults most owners use (owners that
// differ set theirs before reading) and a reader that changes only what
// the skin gives.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/skin/zq_skin_fill.h"
#include "gui/toolkit/skin/zq_skin_reader.h"
#include "gui/toolkit/skin/zq_skin_values.h"

struct ZqSkinFont {
  char name[kZqSkinFileSize] = "Helvetica";
  uint32_t size = 12;
  int32_t family = 4;  // variable
  int32_t weight = 2;  // normal
  int32_t width = 2;   // normal
  bool italic = false;
};

struct ZqSkinText {
  char label[kZqSkinLabelSize] = {};
  ZqSkinFont font;
  int32_t horizontal = 1;  // centre
  int32_t vertical = 1;    // middle
  bool multiline = false;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  uint32_t color = 0xFF000000u;
  uint32_t disabledOpacity = 85;
};

struct ZqSkinIcon {
  uint32_t image = 0;
  int32_t index = 0;
  int32_t left = 0;
  int32_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t scaleMode = 2;  // keep_aspect
  int32_t x = 0;
  int32_t y = 0;
};

struct ZqSkinRange {
  int32_t minimum = 0;
  int32_t maximum = 100;
  float paramMin = 0.0f;
  float paramMax = 1.0f;
};

struct ZqSkinPrecision {
  uint32_t mouse = 1000;
  uint32_t wheel = 1000;
};

struct ZqSkinStepping {
  uint32_t mouse = 1000;
  uint32_t wheel = 1000;
  uint32_t arrow = 1;
  uint32_t page = 1;
};

struct ZqSkinButtonRepeat {
  bool on = false;
  uint32_t delay = 500;  // milliseconds before repeating
  uint32_t delta = 100;  // milliseconds between repeats
};

struct ZqSkinState {
  ZqSkinFill fill;  // solid transparent
  uint32_t fgColor = 0;
  uint32_t borderColor = 0;
  int32_t offsetX = 0;  // the pressed offset, active style only
  int32_t offsetY = 0;
};

struct ZqSkinArrowButtons {
  uint32_t size = 16;
  int32_t align = 0;
  int32_t chevronSize = -1;
  uint32_t imageUpLeft = 0;
  uint32_t imageDownRight = 0;
  uint32_t fgColor = 0xFF000000u;
  uint32_t bgColor = 0xFFFFFFFFu;
  uint32_t borderColor = 0xFF000000u;
  uint32_t borderThickness = 1;
  uint32_t cornerRadius = 0;
  ZqSkinButtonRepeat repeat{true, 500, 100};
  ZqSkinState active = Zeroed();
  ZqSkinState hilite = Zeroed();

  // Arrow buttons' state styles start all zero, gradient included.
  static ZqSkinState Zeroed() {
    ZqSkinState s;
    s.fill.gradientColors[0] = s.fill.gradientColors[1] = 0;
    s.fill.positions[1] = 0;
    s.fill.stopCount = 0;
    return s;
  }
};

struct ZqSkinScrollBars {
  int32_t hVisibility = 2;  // auto_hide
  int32_t vVisibility = 2;
  uint32_t width = 16;
  uint32_t borderColor = 0xFF000000u;
  uint32_t borderThickness = 1;
  uint32_t bgColor = 0xFFFFFFFFu;
  uint32_t thumbColor = 0xFF000000u;
  uint32_t thumbHiliteColor = 0xFF000000u;
  uint32_t imageLeft = 0;
  uint32_t imageRight = 0;
  uint32_t imageUp = 0;
  uint32_t imageDown = 0;
  ZqSkinArrowButtons arrows;
};

struct ZqSkinScrolling {
  bool enabled = false;
  uint32_t width = 0;  // 0: the widget's size less twice its border
  uint32_t height = 0;
  uint32_t hElement = 0;
  uint32_t hPage = 0;
  int32_t hSnap = 0;
  uint32_t vElement = 0;
  uint32_t vPage = 0;
  int32_t vSnap = 0;
  int32_t stretchH = 0;
  int32_t stretchV = 0;
  uint32_t animationTime = 1000;
  ZqSkinScrollBars bars;
};

struct ZqSkinMenuItem {
  int32_t id = 0;
  bool separator = false;
  char label[kZqSkinFileSize] = {};
  uint32_t image = 0;
  uint32_t index = 0;
  std::vector<ZqSkinMenuItem> items;  // the submenu, exactly as many as given
};

struct ZqSkinMenu {
  ZqSkinMenu() {
    fill.color = 0xFFFFFFFFu;
    scrolling.enabled = true;
  }

  bool autoWidth = false;  // read, never applied
  uint32_t width = 0;      // read, never applied
  uint32_t itemHeight = 20;
  int32_t maxMenuHeight = -1;
  uint32_t minVisibleItems = 3;
  uint32_t leftMargin = 12;
  uint32_t rightMargin = 12;
  bool autoHideMargins = true;
  uint32_t checkedImage = 0;
  uint32_t submenuImage = 0;
  ZqSkinFont font;
  int32_t horizontal = 0;  // left
  uint32_t textColor = 0xFF000000u;
  ZqSkinFill fill;
  uint32_t borderColor = 0xFF000000u;
  uint32_t borderThickness = 1;
  uint32_t hiliteTextColor = 0xFFFFFFFFu;
  uint32_t hiliteBgColor = 0xFF000000u;
  uint32_t disabledOpacity = 85;
  uint32_t iconMargin = 0;
  ZqSkinIcon icon;
  ZqSkinScrolling scrolling;
  std::vector<ZqSkinMenuItem> items;
};

// Each reads the group from its element (a reader of nothing leaves the
// record as it is).
void ZqS_ReadFont(const ZqSkinReader& font, ZqSkinFont& record);
void ZqS_ReadText(const ZqSkinReader& text, ZqSkinText& record);
void ZqS_ReadIcon(const ZqSkinReader& icon, ZqSkinIcon& record);
void ZqS_ReadRange(const ZqSkinReader& range, ZqSkinRange& record);
void ZqS_ReadPrecision(const ZqSkinReader& precision, ZqSkinPrecision& record);
void ZqS_ReadStepping(const ZqSkinReader& stepping, ZqSkinStepping& record);
void ZqS_ReadButtonRepeat(const ZqSkinReader& repeat, ZqSkinButtonRepeat& record);
void ZqS_ReadState(const ZqSkinReader& state, ZqSkinState& record);
void ZqS_ReadArrowButtons(const ZqSkinReader& arrows, ZqSkinArrowButtons& record);
void ZqS_ReadScrollBars(const ZqSkinReader& bars, ZqSkinScrollBars& record);
void ZqS_ReadScrolling(const ZqSkinReader& scrolling, ZqSkinScrolling& record);
void ZqS_ReadMenuItem(const ZqSkinReader& item, ZqSkinMenuItem& record);
void ZqS_ReadMenu(const ZqSkinReader& menu, ZqSkinMenu& record);
