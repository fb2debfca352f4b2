#include "app/dialogs/dialog_look.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/dialogs/dialog_control.h"
#include "app/dialogs/dialog_styles.h"
#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

constexpr ZqColor kWhite = ZqColor(0xFF, 0xFF, 0xFF);
constexpr ZqColor kShadow = ZqColor(0xA0, 0xA0, 0xA0);

// The baseline that centres one line of text in rect.
int32_t Baseline(ZqDrawContext& context, const ZqRect& rect) {
  const float ascent = context.GetFontAscent();
  const float height = ascent + context.GetFontDescent();
  return rect.top + static_cast<int32_t>((static_cast<float>(rect.Height()) - height) / 2.0f + ascent + 0.5f);
}

int32_t TextWidth(ZqDrawContext& context, const std::string& text) {
  return context.MeasureText(text.c_str(), static_cast<int32_t>(text.size()));
}

// One line in rect by alignment (0 left, 1 centre, 2 right), cut at the
// right edge.
void TextLine(ZqDrawContext& context, const std::string& text, const ZqRect& rect, int32_t align,
              ZqColor color) {
  if (text.empty() || rect.IsEmpty()) return;
  const int32_t width = TextWidth(context, text);
  int32_t x = rect.left;
  if (align == 1) x = rect.left + (rect.Width() - width) / 2;
  if (align == 2) x = rect.right - width;
  context.PushClipRect(rect);
  context.DrawText(ZqPoint(x, Baseline(context, rect)), text.c_str(), static_cast<int32_t>(text.size()),
                   color);
  context.PopState();
}

// Lines of text broken at line feeds and, where a line is wider than
// width, at the last space that fits.
std::vector<std::string> Wrap(ZqDrawContext& context, const std::string& text, int32_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    while (TextWidth(context, line) > width) {
      size_t cut = line.rfind(' ');
      while (cut != std::string::npos && cut > 0 && TextWidth(context, line.substr(0, cut)) > width) {
        cut = line.rfind(' ', cut - 1);
      }
      if (cut == std::string::npos || cut == 0) break;
      lines.push_back(line.substr(0, cut));
      line = line.substr(cut + 1);
    }
    lines.push_back(line);
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

void Frame(ZqDrawContext& context, const ZqRect& rect, ZqColor color, int32_t width) {
  for (int32_t i = 0; i < width; ++i) {
    ZqRect r = rect;
    r.Inset(i, i);
    if (r.IsEmpty()) return;
    context.FillRect(ZqRect(r.left, r.top, r.right, r.top + 1), color);
    context.FillRect(ZqRect(r.left, r.bottom - 1, r.right, r.bottom), color);
    context.FillRect(ZqRect(r.left, r.top, r.left + 1, r.bottom), color);
    context.FillRect(ZqRect(r.right - 1, r.top, r.right, r.bottom), color);
  }
}

void FocusDots(ZqDrawContext& context, const ZqRect& rect) {
  for (int32_t x = rect.left; x < rect.right; x += 2) {
    context.FillRect(ZqRect(x, rect.top, x + 1, rect.top + 1), kQvDlgText);
    context.FillRect(ZqRect(x, rect.bottom - 1, x + 1, rect.bottom), kQvDlgText);
  }
  for (int32_t y = rect.top; y < rect.bottom; y += 2) {
    context.FillRect(ZqRect(rect.left, y, rect.left + 1, y + 1), kQvDlgText);
    context.FillRect(ZqRect(rect.right - 1, y, rect.right, y + 1), kQvDlgText);
  }
}

ZqColor TextColor(const QvDlgControl& c) {
  return c.enabled ? kQvDlgText : kQvDlgGreyText;
}

void PushButton(ZqDrawContext& context, const QvDlgControl& c, const QvDlgPaintState& s) {
  const bool down = s.pressed;
  context.FillRect(c.rect, down ? kQvDlgPressed : ZqColor(0xE1, 0xE1, 0xE1));
  Frame(context, c.rect, s.isDefault ? kQvDlgText : kQvDlgBorder, s.isDefault ? 2 : 1);
  ZqRect inner = c.rect;
  inner.Inset(3, 1);
  if (down) inner.Offset(1, 1);
  TextLine(context, QvDlgStripMnemonic(c.text), inner, 1, TextColor(c));
  if (s.focused) {
    ZqRect dots = c.rect;
    dots.Inset(3, 3);
    FocusDots(context, dots);
  }
}

void CheckOrRadio(ZqDrawContext& context, const QvDlgControl& c, const QvDlgPaintState& s) {
  const int32_t box = 13;
  const ZqRect mark = ZqRect::FromSize(c.rect.left, c.rect.top + (c.rect.Height() - box) / 2, box, box);
  const ZqColor ink = TextColor(c);
  if (c.kind == kQvDlgRadioButton) {
    context.FillEllipse(mark, s.pressed ? kQvDlgPressed : kQvDlgField);
    context.DrawEllipse(mark, kQvDlgBorder, 1.0f);
    if (c.check == 1) {
      ZqRect dot = mark;
      dot.Inset(4, 4);
      context.FillEllipse(dot, ink);
    }
  } else {
    context.FillRect(mark, s.pressed ? kQvDlgPressed : kQvDlgField);
    Frame(context, mark, kQvDlgBorder, 1);
    if (c.check == 1) {
      const ZqPoint tick[] = {
          {mark.left + 3, mark.top + 6}, {mark.left + 5, mark.top + 9}, {mark.left + 10, mark.top + 3}};
      context.DrawPolygon(tick, 3, ink, 2.0f);
    } else if (c.check == 2) {
      ZqRect fill = mark;
      fill.Inset(3, 3);
      context.FillRect(fill, ink);
    }
  }
  ZqRect text(mark.right + 4, c.rect.top, c.rect.right, c.rect.bottom);
  const std::vector<std::string> lines = Wrap(context, QvDlgStripMnemonic(c.text), text.Width());
  const int32_t lineHeight = c.lineHeight;
  int32_t y = c.rect.top + (c.rect.Height() - lineHeight * static_cast<int32_t>(lines.size())) / 2;
  int32_t widest = 0;
  for (const std::string& line : lines) {
    TextLine(context, line, ZqRect(text.left, y, text.right, y + lineHeight), 0, ink);
    widest = std::max(widest, TextWidth(context, line));
    y += lineHeight;
  }
  if (s.focused) {
    const int32_t height = lineHeight * static_cast<int32_t>(lines.size());
    const int32_t top = c.rect.top + (c.rect.Height() - height) / 2;
    FocusDots(context, ZqRect(text.left - 1, top - 1, std::min(text.left + widest + 2, c.rect.right),
                              top + height + 1));
  }
}

void GroupBox(ZqDrawContext& context, const QvDlgControl& c) {
  const std::string title = QvDlgStripMnemonic(c.text);
  const int32_t half = c.lineHeight / 2;
  ZqRect frame(c.rect.left, c.rect.top + half, c.rect.right, c.rect.bottom);
  Frame(context, frame, kShadow, 1);
  if (!title.empty()) {
    const ZqRect label(c.rect.left + 6, c.rect.top, c.rect.left + 10 + TextWidth(context, title),
                       c.rect.top + c.lineHeight);
    context.FillRect(label, kQvDlgFace);
    TextLine(context, title, ZqRect(label.left + 2, label.top, label.right, label.bottom), 0, TextColor(c));
  }
}

void Static(ZqDrawContext& context, const QvDlgControl& c) {
  const uint32_t type = c.style & kQvSsTypeMask;
  if (c.paint && c.paint(c, context, c.filterData)) return;
  if (type == kQvSsWhiteRect) {
    context.FillRect(c.rect, kWhite);
    return;
  }
  if (type == kQvSsEtchedHorz) {
    context.FillRect(ZqRect(c.rect.left, c.rect.top, c.rect.right, c.rect.top + 1), kShadow);
    context.FillRect(ZqRect(c.rect.left, c.rect.top + 1, c.rect.right, c.rect.top + 2), kWhite);
    return;
  }
  if (type == kQvSsIcon) {
    // At its own size of 32 pixels unless the control is smaller.
    QvDlgPaintIcon(context,
                   ZqRect::FromSize(c.rect.left, c.rect.top, std::min(c.rect.Width(), 32),
                                    std::min(c.rect.Height(), 32)),
                   QvDlgIconNumber(c.text));
    return;
  }
  if (type == kQvSsBitmap) return;
  const int32_t align = type == kQvSsCenter ? 1 : (type == kQvSsRight ? 2 : 0);
  int32_t y = c.rect.top;
  for (const std::string& line : Wrap(context, QvDlgStripMnemonic(c.text), c.rect.Width())) {
    TextLine(context, line, ZqRect(c.rect.left, y, c.rect.right, y + c.lineHeight), align, TextColor(c));
    y += c.lineHeight;
    if (y >= c.rect.bottom) break;
  }
}

// The shown text of an edit field: bullets for a password.
std::string Shown(const QvDlgControl& c) {
  if (!(c.style & kQvEsPassword) || c.kind != kQvDlgEdit) return c.text;
  std::string out;
  for (size_t i = 0; i < c.text.size(); ++i) {
    if ((static_cast<unsigned char>(c.text[i]) & 0xC0) != 0x80) out += "\xe2\x80\xa2";
  }
  return out;
}

// Field text with its selection and caret; x from the field's left.
void FieldText(ZqDrawContext& context, const QvDlgControl& c, const ZqRect& area, bool focused) {
  const std::string text = Shown(c);
  const bool plain = (c.style & kQvEsPassword) == 0 || c.kind != kQvDlgEdit;
  const size_t from = std::min(c.caret, c.selectionAnchor);
  const size_t to = std::max(c.caret, c.selectionAnchor);
  context.PushClipRect(area);
  if (focused && plain && from != to && to <= text.size()) {
    const int32_t a = area.left + TextWidth(context, text.substr(0, from));
    const int32_t b = area.left + TextWidth(context, text.substr(0, to));
    context.FillRect(ZqRect(a, area.top + 1, b, area.bottom - 1), kQvDlgSelection);
  }
  context.DrawText(ZqPoint(area.left, Baseline(context, area)), text.c_str(),
                   static_cast<int32_t>(text.size()), TextColor(c));
  if (focused && plain && from != to && to <= text.size()) {
    const std::string picked = text.substr(from, to - from);
    const int32_t a = area.left + TextWidth(context, text.substr(0, from));
    context.DrawText(ZqPoint(a, Baseline(context, area)), picked.c_str(), static_cast<int32_t>(picked.size()),
                     kWhite);
  }
  if (focused && plain && c.caret <= text.size()) {
    const int32_t x = area.left + TextWidth(context, text.substr(0, c.caret));
    context.FillRect(ZqRect(x, area.top + 2, x + 1, area.bottom - 2), kQvDlgText);
  }
  context.PopState();
}

void Edit(ZqDrawContext& context, const QvDlgControl& c, const QvDlgPaintState& s) {
  context.FillRect(c.rect, c.enabled && !(c.style & kQvEsReadOnly) ? kQvDlgField : kQvDlgFace);
  Frame(context, c.rect, s.focused ? kQvDlgSelection : kQvDlgBorder, 1);
  ZqRect area = c.rect;
  area.Inset(3, 1);
  FieldText(context, c, area, s.focused);
}

void Arrow(ZqDrawContext& context, ZqPoint centre, bool down, ZqColor color) {
  const int32_t d = down ? 1 : -1;
  const ZqPoint tip[] = {
      {centre.x - 4, centre.y - 2 * d}, {centre.x + 4, centre.y - 2 * d}, {centre.x, centre.y + 2 * d}};
  context.FillPolygon(tip, 3, color);
}

void Combo(ZqDrawContext& context, const QvDlgControl& c, const QvDlgPaintState& s) {
  const bool editable = (c.style & 0x3) == kQvCbsDropDown;
  context.FillRect(c.rect, editable ? kQvDlgField : ZqColor(0xE1, 0xE1, 0xE1));
  Frame(context, c.rect, s.focused ? kQvDlgSelection : kQvDlgBorder, 1);
  const int32_t button = c.rect.Height();
  ZqRect area(c.rect.left + 3, c.rect.top + 1, c.rect.right - button, c.rect.bottom - 1);
  if (editable) {
    FieldText(context, c, area, s.focused);
  } else {
    const std::string text = c.selection >= 0 && c.selection < static_cast<int32_t>(c.items.size())
                                 ? c.items[static_cast<size_t>(c.selection)].text
                                 : "";
    if (s.focused && !c.dropped) {
      context.FillRect(ZqRect(area.left - 1, area.top + 1, area.right, area.bottom - 1), kQvDlgSelection);
    }
    TextLine(context, text, area, 0, s.focused && !c.dropped ? kWhite : TextColor(c));
  }
  Arrow(context, ZqPoint(c.rect.right - button / 2, c.rect.top + c.rect.Height() / 2), true, TextColor(c));
}

// A list view cell's small picture, at the cell's left.
void CellImage(ZqDrawContext& context, const QvDlgControl& c, const QvDlgListRow* row, size_t column,
               const ZqRect& cell) {
  if (!row || column >= row->cellImages.size()) return;
  const int32_t index = row->cellImages[column];
  if (index < 0 || index >= static_cast<int32_t>(c.listImages.size())) return;
  const QvDlgListImage& picture = c.listImages[static_cast<size_t>(index)];
  const int32_t side = std::min(16, cell.Height());
  const ZqRect at = ZqRect::FromSize(cell.left + 2, cell.top + (cell.Height() - side) / 2, side, side);
  if (picture.image) {
    context.DrawImage(picture.image.get(), at, 0, c.enabled ? 1.0f : 0.33f);
  } else if (picture.icon) {
    QvDlgPaintIcon(context, at, picture.icon);
  }
}

void Rows(ZqDrawContext& context, const QvDlgControl& c, const QvDlgPaintState& s, const ZqRect& area,
          const std::vector<std::vector<std::string>>& cells, const std::vector<bool>& selected,
          const std::vector<QvDlgListRow>* listRows = nullptr) {
  const int32_t rowHeight = c.RowHeight();
  context.PushClipRect(area);
  int32_t y = area.top;
  for (size_t i = static_cast<size_t>(std::max(c.topRow, 0)); i < cells.size() && y < area.bottom; ++i) {
    const ZqRect row(area.left, y, area.right, y + rowHeight);
    const bool picked = selected[i];
    if (picked) context.FillRect(row, s.focused ? kQvDlgSelection : ZqColor(0xD9, 0xD9, 0xD9));
    int32_t x = area.left;
    for (size_t col = 0; col < cells[i].size(); ++col) {
      const int32_t width =
          c.columns.empty() ? area.Width() : c.columns[std::min(col, c.columns.size() - 1)].width;
      const int32_t align =
          c.columns.empty() ? 0
                            : (c.columns[std::min(col, c.columns.size() - 1)].format == 1
                                   ? 2
                                   : (c.columns[std::min(col, c.columns.size() - 1)].format == 2 ? 1 : 0));
      CellImage(context, c, listRows ? &(*listRows)[i] : nullptr, col,
                ZqRect(x, row.top, x + width, row.bottom));
      TextLine(context, cells[i][col], ZqRect(x + 4, row.top, x + width - 4, row.bottom), align,
               picked && s.focused ? kWhite : TextColor(c));
      x += width;
    }
    if (s.focused && static_cast<int32_t>(i) == c.focusRow) FocusDots(context, row);
    y += rowHeight;
  }
  context.PopState();
}

void ListView(ZqDrawContext& context, const QvDlgControl& c, const QvDlgPaintState& s) {
  context.FillRect(c.rect, kQvDlgField);
  Frame(context, c.rect, kQvDlgBorder, 1);
  ZqRect inner = c.rect;
  inner.Inset(1, 1);
  if (c.HeaderHeight() > 0) {
    const ZqRect header(inner.left, inner.top, inner.right, inner.top + c.HeaderHeight());
    context.PushClipRect(header);
    context.FillRect(header, kWhite);
    context.FillRect(ZqRect(header.left, header.bottom - 1, header.right, header.bottom),
                     ZqColor(0xE5, 0xE5, 0xE5));
    int32_t x = header.left;
    for (const QvDlgListColumn& column : c.columns) {
      TextLine(context, column.title, ZqRect(x + 4, header.top, x + column.width - 4, header.bottom),
               column.format == 1 ? 2 : (column.format == 2 ? 1 : 0), TextColor(c));
      x += column.width;
      context.FillRect(ZqRect(x - 1, header.top + 2, x, header.bottom - 2), ZqColor(0xE5, 0xE5, 0xE5));
    }
    context.PopState();
  }
  std::vector<std::vector<std::string>> cells;
  std::vector<bool> selected;
  for (const QvDlgListRow& row : c.rows) {
    cells.push_back(row.cells);
    selected.push_back(row.selected);
  }
  Rows(context, c, s, c.RowsRect(), cells, selected, &c.rows);
}

void ListBox(ZqDrawContext& context, const QvDlgControl& c, const QvDlgPaintState& s) {
  context.FillRect(c.rect, kQvDlgField);
  Frame(context, c.rect, kQvDlgBorder, 1);
  ZqRect inner = c.rect;
  inner.Inset(1, 1);
  std::vector<std::vector<std::string>> cells;
  std::vector<bool> selected;
  for (size_t i = 0; i < c.items.size(); ++i) {
    cells.push_back({c.items[i].text});
    selected.push_back(static_cast<int32_t>(i) == c.selection);
  }
  Rows(context, c, s, inner, cells, selected);
}

void Tab(ZqDrawContext& context, const QvDlgControl& c, const QvDlgPaintState& s) {
  const std::vector<ZqRect> tabs = c.TabRects();
  const int32_t bandBottom = c.rect.top + c.lineHeight + 8;
  Frame(context, ZqRect(c.rect.left, bandBottom - 1, c.rect.right, c.rect.bottom), kQvDlgBorder, 1);
  context.FillRect(ZqRect(c.rect.left + 1, bandBottom, c.rect.right - 1, c.rect.bottom - 1), kWhite);
  for (size_t i = 0; i < tabs.size(); ++i) {
    const bool current = static_cast<int32_t>(i) == c.currentTab;
    ZqRect r = tabs[i];
    if (!current) r.top += 2;
    context.FillRect(r, current ? kWhite : ZqColor(0xE5, 0xE5, 0xE5));
    Frame(context, ZqRect(r.left, r.top, r.right, r.bottom + (current ? 1 : 0)), kQvDlgBorder, 1);
    if (current) context.FillRect(ZqRect(r.left + 1, r.bottom - 1, r.right - 1, r.bottom), kWhite);
    TextLine(context, QvDlgStripMnemonic(c.tabs[i]), r, 1, TextColor(c));
    if (current && s.focused) {
      ZqRect dots = r;
      dots.Inset(2, 2);
      FocusDots(context, dots);
    }
  }
}

void Trackbar(ZqDrawContext& context, const QvDlgControl& c, const QvDlgPaintState& s) {
  const ZqRect channel = c.ChannelRect();
  context.FillRect(channel, ZqColor(0xE7, 0xEA, 0xEA));
  Frame(context, channel, ZqColor(0xD6, 0xD6, 0xD6), 1);
  const ZqRect thumb = c.ThumbRect();
  context.FillRect(thumb, c.enabled ? kQvDlgSelection : ZqColor(0xCC, 0xCC, 0xCC));
  if (s.focused) {
    ZqRect dots = c.rect;
    dots.Inset(0, 0);
    FocusDots(context, dots);
  }
}

void Progress(ZqDrawContext& context, const QvDlgControl& c) {
  context.FillRect(c.rect, ZqColor(0xE6, 0xE6, 0xE6));
  Frame(context, c.rect, ZqColor(0xBC, 0xBC, 0xBC), 1);
  const int32_t range = c.maximum - c.minimum;
  if (range <= 0) return;
  ZqRect bar = c.rect;
  bar.Inset(1, 1);
  bar.right = bar.left + static_cast<int32_t>(
                             static_cast<int64_t>(std::clamp(c.position, c.minimum, c.maximum) - c.minimum) *
                             bar.Width() / range);
  context.FillRect(bar, ZqColor(0x06, 0xB0, 0x25));
}

void UpDown(ZqDrawContext& context, const QvDlgControl& c) {
  context.FillRect(c.rect, ZqColor(0xE1, 0xE1, 0xE1));
  Frame(context, c.rect, kQvDlgBorder, 1);
  const int32_t mid = c.rect.top + c.rect.Height() / 2;
  context.FillRect(ZqRect(c.rect.left, mid, c.rect.right, mid + 1), kQvDlgBorder);
  const int32_t x = c.rect.left + c.rect.Width() / 2;
  Arrow(context, ZqPoint(x, c.rect.top + c.rect.Height() / 4), false, TextColor(c));
  Arrow(context, ZqPoint(x, mid + c.rect.Height() / 4), true, TextColor(c));
}

}  // namespace

std::string QvDlgStripMnemonic(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The mark goes and the letter after it stays, "&&" standing for "&".
    if (text[i] == '&' && ++i >= text.size()) break;
    out += text[i];
  }
  return out;
}

int32_t QvDlgIconNumber(const std::string& text) {
  if (text.size() < 2 || text[0] != '#') return 0;
  char* end = nullptr;
  const long n = std::strtol(text.c_str() + 1, &end, 10);
  return end && *end == 0 && n > 0 && n < 65536 ? static_cast<int32_t>(n) : 0;
}

void QvDlgPaintIcon(ZqDrawContext& context, const ZqRect& rect, int32_t number) {
  const int32_t s = std::min(rect.Width(), rect.Height());
  const ZqRect box = ZqRect::FromSize(rect.left, rect.top, s, s);
  const ZqPoint mid(box.left + s / 2, box.top + s / 2);
  context.SetAntialias(true);
  switch (number) {
    case 32513: {  // error: a red disc with a white cross
      context.FillEllipse(box, ZqColor(0xE8, 0x11, 0x23));
      const int32_t d = s / 5;
      context.DrawLine(ZqPoint(mid.x - d, mid.y - d), ZqPoint(mid.x + d, mid.y + d), kWhite, 3.0f);
      context.DrawLine(ZqPoint(mid.x + d, mid.y - d), ZqPoint(mid.x - d, mid.y + d), kWhite, 3.0f);
      break;
    }
    case 32514:    // question: a blue disc with a question mark
    case 32516: {  // information: a blue disc with an i
      context.FillEllipse(box, ZqColor(0x00, 0x5F, 0xB8));
      if (number == 32516) {
        context.FillEllipse(ZqRect::FromSize(mid.x - 2, box.top + s / 5, 4, 4), kWhite);
        context.FillRect(ZqRect(mid.x - 2, box.top + s * 2 / 5, mid.x + 2, box.bottom - s / 5), kWhite);
      } else {
        context.DrawArc(ZqRect::FromSize(mid.x - s / 7, box.top + s / 5, s * 2 / 7, s * 2 / 7), 180.0f,
                        270.0f, kWhite, 3.0f);
        context.DrawLine(ZqPoint(mid.x, box.top + s / 2), ZqPoint(mid.x, box.top + s * 5 / 8), kWhite, 3.0f);
        context.FillEllipse(ZqRect::FromSize(mid.x - 2, box.bottom - s / 4, 4, 4), kWhite);
      }
      break;
    }
    case 32515: {  // warning: a yellow triangle with an exclamation mark
      const ZqPoint corners[] = {
          {mid.x, box.top + 1}, {box.right - 1, box.bottom - 2}, {box.left + 1, box.bottom - 2}};
      context.FillPolygon(corners, 3, ZqColor(0xFF, 0xC8, 0x3D));
      context.FillRect(ZqRect(mid.x - 2, box.top + s / 3, mid.x + 2, box.top + s * 2 / 3), kQvDlgText);
      context.FillRect(ZqRect(mid.x - 2, box.bottom - s / 4, mid.x + 2, box.bottom - s / 4 + 4), kQvDlgText);
      break;
    }
    default:
      break;
  }
  context.ResetAntialias();
}

void QvDlgPaintControl(ZqDrawContext& context, const QvDlgControl& c, const QvDlgPaintState& s) {
  if (!c.visible || c.rect.IsEmpty()) return;
  switch (c.kind) {
    case kQvDlgPushButton:
      PushButton(context, c, s);
      break;
    case kQvDlgCheckBox:
    case kQvDlgRadioButton:
      CheckOrRadio(context, c, s);
      break;
    case kQvDlgGroupBox:
      GroupBox(context, c);
      break;
    case kQvDlgStatic:
      Static(context, c);
      break;
    case kQvDlgEdit:
      Edit(context, c, s);
      break;
    case kQvDlgComboBox:
      Combo(context, c, s);
      break;
    case kQvDlgListBox:
      ListBox(context, c, s);
      break;
    case kQvDlgListView:
      ListView(context, c, s);
      break;
    case kQvDlgTab:
      Tab(context, c, s);
      break;
    case kQvDlgTrackbar:
      Trackbar(context, c, s);
      break;
    case kQvDlgProgress:
      Progress(context, c);
      break;
    case kQvDlgUpDown:
      UpDown(context, c);
      break;
    default:
      break;
  }
}

void QvDlgPaintDropList(ZqDrawContext& context, const QvDlgControl& c) {
  const ZqRect drop = c.DropRect();
  context.FillRect(drop, kQvDlgField);
  Frame(context, drop, kQvDlgText, 1);
  ZqRect inner = drop;
  inner.Inset(1, 1);
  std::vector<std::vector<std::string>> cells;
  std::vector<bool> selected;
  for (size_t i = 0; i < c.items.size(); ++i) {
    cells.push_back({c.items[i].text});
    selected.push_back(static_cast<int32_t>(i) == c.selection);
  }
  QvDlgPaintState s;
  s.focused = true;
  Rows(context, c, s, inner, cells, selected);
}
