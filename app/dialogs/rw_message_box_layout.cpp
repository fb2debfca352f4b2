#include <algorithm>
#include <cmath>

#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/rw_dialog.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

namespace {

constexpr uint32_t kShown = kQvWsChild | kQvWsVisible;

struct ButtonSet {
  int32_t count;
  int32_t ids[3];
};

ButtonSet ButtonsOf(int32_t kind) {
  switch (kind) {
    case RwDialog::kOkCancel:
      return {2, {1, 2}};
    case RwDialog::kYesNo:
      return {2, {6, 7}};
    case RwDialog::kYesNoCancel:
      return {3, {6, 7, 2}};
    case RwDialog::kRetryCancel:
      return {2, {4, 2}};
    case RwDialog::kCancelTryContinue:
      return {3, {2, 4, 11}};
    default:
      return {1, {1}};
  }
}

const char* LabelOf(int32_t id) {
  switch (id) {
    case 1:
      return "&OK";
    case 2:
      return "&Cancel";
    case 6:
      return "&Yes";
    case 7:
      return "&No";
    case 4:
      return "&Try Again";
    case 11:
      return "C&ontinue";
    default:
      return "";
  }
}

const char* IconOf(int32_t icon) {
  switch (icon) {
    case RwDialog::kError:
      return "#32513";
    case RwDialog::kQuestion:
      return "#32514";
    case RwDialog::kWarning:
      return "#32515";
    default:
      return "#32516";
  }
}

ZqPoint FontExtent(const std::string& line, void*) {
  auto context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  if (!context) return ZqPoint();
  context->SetFont(QvDlgFont("MS Shell Dlg"), QvDlgFontPixels(8));
  return ZqPoint(context->MeasureText(line.c_str(), static_cast<int32_t>(line.size())),
                 static_cast<int32_t>(std::lround(context->GetFontAscent() + context->GetFontDescent())));
}

// Lines end at line feeds; a last line without one counts when it has
// text. The longest line's extent and the count.
void Measure(const char* text, RwDialog::TextExtent extent, void* userData, ZqPoint* longest, int32_t* lines) {
  const std::string all = text ? text : "";
  *longest = ZqPoint();
  *lines = 0;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = all.size();
    const ZqPoint e = extent(all.substr(start, end - start), userData);
    longest->x = std::max(longest->x, e.x);
    longest->y = std::max(longest->y, e.y);
    ++*lines;
    start = end + 1;
  }
  if (*lines == 0) *longest = ZqPoint(0, extent(std::string(), userData).y);
}

}  // namespace

void RwDialog::MeasureText(const char* text, int32_t* width, int32_t* height, int32_t* lines) {
  const QvDlgBaseUnits base = QvDlgGetBaseUnits("MS Shell Dlg", 8);
  ZqPoint longest;
  int32_t count = 0;
  Measure(text, FontExtent, nullptr, &longest, &count);
  if (width) *width = base.x > 0 ? longest.x * 4 / base.x + 2 : 1;
  if (height) *height = base.y > 0 ? longest.y * 8 / base.y : 1;
  if (lines) *lines = count;
}

void RwDialog::LayoutMessageBoxTemplate(const MsgBoxParams& params, QvDlgBaseUnits base, TextExtent extent,
                                        void* userData, MessageBoxLayout* out) {
  if (!extent) extent = FontExtent;
  ZqPoint longest;
  int32_t lines = 0;
  Measure(params.text, extent, userData, &longest, &lines);
  const int32_t w = base.x > 0 ? longest.x * 4 / base.x + 2 : 1;
  const int32_t l = base.y > 0 ? longest.y * 8 / base.y : 1;
  const int32_t t = lines * l;
  const ButtonSet buttons = ButtonsOf(params.buttons);
  const int32_t textTop = t < 16 ? 13 + (16 - t) / 2 : 13;
  const int32_t textWidth = std::max(w, buttons.count * 49 - 29);
  const int32_t d = 32 + textWidth + 13;
  const int32_t c = std::max(textTop + t, 29);
  const int32_t checkTop = c + l;
  const int32_t p = params.checkBox ? c + 3 * l + 6 : c + 13;

  out->textWidth = textWidth;
  out->lineHeight = l;
  out->textHeight = t;
  out->textTop = textTop;
  out->contentBottom = c;
  out->panelHeight = p;
  out->texts.clear();
  out->items.clear();
  // Texts first, so the items' pointers stay where they point.
  out->texts.reserve(8);
  out->texts.push_back(params.caption ? params.caption : "");
  out->texts.push_back(IconOf(params.icon));
  out->texts.push_back(params.text ? params.text : "");
  out->texts.push_back(params.checkBoxText ? params.checkBoxText : "");
  for (int32_t i = 0; i < buttons.count; ++i) out->texts.push_back(LabelOf(buttons.ids[i]));

  auto add = [&](const char* cls, int32_t id, uint32_t style, const std::string& text, int32_t x, int32_t y,
                 int32_t cx, int32_t cy) {
    out->items.push_back({cls, id, style, text.c_str(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<int16_t>(cx), static_cast<int16_t>(cy)});
  };
  static const std::string kNoText;
  add("Static", 106, kShown | kQvSsWhiteRect, kNoText, 0, 0, d, p);
  add("Static", 104, kShown | kQvSsIcon, out->texts[1], 13, 13, 16, 16);
  add("Static", 105, kShown | kQvSsLeft, out->texts[2], 32, textTop, textWidth, t);
  if (params.checkBox) {
    add("Button", 107, kShown | kQvWsTabStop | kQvBsAutoCheckBox | kQvBsMultiLine | kQvBsVCenter, out->texts[3], 32,
        checkTop, textWidth, 2 * l);
  }
  for (int32_t i = 0; i < buttons.count; ++i) {
    const int32_t left = d - 48 - (buttons.count - 1 - i) * 49;
    add("Button", buttons.ids[i], kShown | kQvWsTabStop | (i == 0 ? kQvBsDefPushButton : kQvBsPushButton),
        out->texts[static_cast<size_t>(4 + i)], left, p + 6, 44, 13);
  }
  out->dialog = QvDlgTemplate{0,
                              kQvWsPopup | kQvWsCaption | kQvWsSysMenu | kQvDsModalFrame | kQvDsSetFont,
                              out->texts[0].c_str(),
                              "MS Shell Dlg",
                              8,
                              static_cast<int16_t>(d),
                              static_cast<int16_t>(p + 25),
                              out->items.data(),
                              static_cast<uint32_t>(out->items.size())};
}
