// ZqTableAppearance: the one record a table fills with its defaults and
// hands to its header and content as they are built; and the delegate a
// table's owner may give for drawing rows and cells itself.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_fill.h"
#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_font.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqDrawContext;
class ZqImage;
class ZqTableContentWidget;
class ZqTextItem;

// Row states handed to the delegate.
enum ZqTableRowState : int32_t { kZqRowNormal = 0, kZqRowSelected = 1, kZqRowHover = 2 };

class IZqTableDrawDelegate {
 public:
  virtual ~IZqTableDrawDelegate() = default;
  // row in the row's coordinates; *background may be changed. True: drawn.
  virtual bool DrawRowBackground(ZqTableContentWidget* content, ZqDrawContext& context, const ZqRect& row,
                                 int32_t rowIndex, void* userData, int32_t state, ZqColor* background) = 0;
  // cell in the cell's coordinates; text holds the cell's label and look.
  virtual bool DrawCell(ZqTableContentWidget* content, ZqDrawContext& context, const ZqRect& cell, int32_t rowIndex,
                        int32_t columnIndex, void* userData, int32_t state, ZqTextItem& text) = 0;
};

struct ZqTableAppearance {
  static constexpr ZqColor kBlack{0, 0, 0, 255};
  static constexpr ZqColor kWhite{255, 255, 255, 255};
  static constexpr ZqColor kGrey{128, 128, 128, 255};
  static constexpr ZqColor kLightGrey{192, 192, 192, 255};

  ZqFill tableFill{kBlack};
  int32_t borderWidth = 0;
  ZqColor borderColor;  // alpha 0: the border width does not count
  ZqColor gridColor;
  IZqTableDrawDelegate* drawDelegate = nullptr;
  int32_t headerHeight = 25;
  ZqFont headerFont;
  int32_t headerTextSize = 10;
  ZqFill headerFill{kBlack};
  ZqColor headerFillColors[3] = {kBlack, kGrey, kLightGrey};
  ZqColor headerTextColors[3] = {kWhite, kWhite, kWhite};
  ZqImage* chevronImage = nullptr;
  int32_t chevronOffset = 0;
  int32_t chevronSize = 7;
  int32_t rowHeight = 25;
  ZqFont cellFont;
  int32_t cellTextSize = 10;
  ZqColor rowBackColors[3] = {ZqColor(), kGrey, kLightGrey};
  ZqColor rowTextColors[3] = {kWhite, kWhite, kWhite};
  int32_t scrollBarBorderWidth = 0;
  ZqColor scrollBarBorderColor = kGrey;
  int32_t scrollBarArrowSize = -1;
  int32_t scrollBarThickness = 12;
  ZqColor scrollBarColor = kBlack;
  ZqColor thumbColor = kGrey;
  ZqColor thumbHoverColor = kLightGrey;

  // The border width when the border colour shows, else 0.
  int32_t EffectiveBorder() const { return borderColor.a != 0 ? borderWidth : 0; }
};

// Orders two rows for a table's sort: negative, 0 or positive as for
// ascending order; the user data are the rows', column id and column user
// data the sort column's.
class IZqTableSortComparator {
 public:
  virtual ~IZqTableSortComparator() = default;
  virtual int32_t Compare(ZqTableContentWidget* content, void* first, void* second, int32_t columnId,
                          void* columnUserData) = 0;
};
