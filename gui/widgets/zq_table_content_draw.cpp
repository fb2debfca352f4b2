// Drawing the table body: only the rows and columns that meet the clip,
// each row in its own coordinates, each cell clipped inside its grid lines.
#include <algorithm>
#include <vector>

#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/widgets/zq_table_content_widget.h"

// Paints the body from the clip inwards. Draw turns the clip into a range of rows and columns, and
// DrawRow paints each row of that range: background, grid lines, then the cells. One shared text
// item is set up again for each row and cell. A draw delegate may take over a row's background or
// a single cell, and returning false leaves the normal drawing in place.
void ZqTableContentWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  if (rows_.IsEmpty() || columns_.IsEmpty() || rowHeight_ <= 0) {
    DrawBackground(context, true, clip);
    return;
  }
  DrawBackground(context, false, clip);
  const int32_t h = rowHeight_;
  const int32_t last = rows_.Count() - 1;
  const int32_t firstRow = std::max(clip.top, 0) / h;
  // With rows 25 high, a clip from 30 to 80 gives rows 1 to 3.
  const int32_t lastRow = std::min(std::max(clip.bottom, 0) / h, last);
  const int32_t lastColumn = columns_.Count() - 1;
  int32_t from = ColumnAtPoint(ZqPoint(clip.left, clip.top));
  int32_t to = ColumnAtPoint(ZqPoint(clip.right, clip.bottom));
  if (from < 0) from = lastColumn;
  // A clip reaching past the last column finds no column there, so the range ends at the last one.
  if (to < 0) to = lastColumn;
  for (int32_t r = firstRow; r <= lastRow; ++r) {
    // An empty slot keeps its height but shows only the table's background.
    if (rows_[r]) DrawRow(context, r, from, to);
  }
}

void ZqTableContentWidget::DrawRow(ZqDrawContext& context, int32_t r, int32_t firstColumn, int32_t lastColumn) {
  const ROWITEM& row = *rows_[r];
  const int32_t h = rowHeight_;
  const int32_t width = GetBounds().Width();
  int32_t state = kZqRowNormal;
  // Selection wins over hover when a row has both.
  if (row.selected) {
    state = kZqRowSelected;
  } else if (r == hoverRow_) {
    state = kZqRowHover;
  }
  // Normal rows keep the table's own background.
  ZqColor background = state == kZqRowNormal ? ZqColor() : backColors_[state];
  // Colour, font and size are set once per row; text, alignment and offsets once per cell.
  textItem_.SetColor(textColors_[state], false);
  textItem_.SetFont(cellFont_, false);
  textItem_.SetTextSize(cellTextSize_, false);

  const ZqRect rowRect(0, 0, width, h);
  context.Translate(ZqPoint(0, r * h));
  context.PushClipRect(rowRect);
  const bool ownBackground =
      drawDelegate_ && drawDelegate_->DrawRowBackground(this, context, rowRect, r, row.userData, state, &background);
  // A delegate that returns false may still have changed the colour, and this fill uses it.
  if (!ownBackground && background.a != 0) context.FillRect(rowRect, background);
  const bool lines = gridColor_.a != 0;
  if (lines) {
    // Each row draws only its bottom line, so neighbours share one; row 0 adds the line at the
    // top.
    if (r == 0) context.FillRect(ZqRect(0, 0, width, 1), gridColor_);
    context.FillRect(ZqRect(0, h - 1, width, h), gridColor_);
  }
  int32_t x = 0;
  for (int32_t c = 0; c < firstColumn; ++c) x += columns_[c].width;
  for (int32_t c = firstColumn; c <= lastColumn; ++c) {
    const COLUMN_INFO& column = columns_[c];
    textItem_.SetText(c < row.labels.Count() ? row.labels[c].text : nullptr, false);
    // The low bits come from the column (horizontal), the high bits from the row (vertical).
    textItem_.SetAlignment(static_cast<uint8_t>((column.alignment & 0x0F) | (row.alignment & 0xF0)), false);
    textItem_.SetOffsets(column.textOffsetX, row.textOffsetY);
    context.Translate(ZqPoint(x, 0));
    const int32_t w = column.width;
    if (lines) {
      if (c == 0) context.FillRect(ZqRect(0, 0, 1, h), gridColor_);
      context.FillRect(ZqRect(w - 1, 0, w, h), gridColor_);
    }
    // One pixel is left at the right and bottom for the grid lines: 80 by 25 gives a cell of 79 by
    // 24.
    const ZqRect cell(0, 0, w - 1, h - 1);
    context.PushClipRect(cell);
    const bool ownCell =
        drawDelegate_ && drawDelegate_->DrawCell(this, context, cell, r, c, row.userData, state, textItem_);
    if (!ownCell) textItem_.Draw(context, cell, true);
    context.PopState();
    context.Translate(ZqPoint(-x, 0));
    x += w;
  }
  context.PopState();
  // The move was made before the clip was pushed, so PopState does not take it back.
  context.Translate(ZqPoint(0, -r * h));
}
