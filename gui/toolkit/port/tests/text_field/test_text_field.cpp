/*
 * Connects a test to the port's line editor: BeginEdit offers the widget to its window port, the
 * editor reads its look from here, and its calls back become lines in the test's log. The log is
 * borrowed and must outlive the field.
 */
#include "gui/toolkit/port/tests/text_field/test_text_field.h"

#include <memory>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

ZqTestTextField::ZqTestTextField(int32_t id, const ZqRect& rect, Log* log)
    : ZqTextWidget(id, rect, ZqFont("Arial"), 14, ZqColor(0, 0, 0), ZqColor(255, 255, 255)), log_(log) {
  SetFlags(kZqFlagFocusable, true, false);
}

bool ZqTestTextField::BeginEdit() {
  ZqRootWidget* root = GetRoot();
  ZqWindowPort* port = root ? root->GetWindowPort() : nullptr;
  // Also false when the port refuses, as it does while another field is being edited.
  return port && port->BeginTextEdit(this);
}

void ZqTestTextField::GetTextEditLook(ZqTextEditLook* look) {
  const ZqTextItem& item = TextItem();
  look->text = GetText();
  look->font = item.GetFont();
  look->textSize = item.GetTextSize();
  look->textColor = item.GetColor();
  look->alignment = item.GetAlignment();
  look->textOrigin = GetTextOrigin();
  // Font metrics need a draw context, so a 1 x 1 one is made for them; if that fails, the ascent
  // stays 0.
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  int32_t ascent = 0, descent = 0;
  if (context) TextItem().GetFontMetrics(*context, &ascent, &descent);
  look->ascent = ascent;
  look->wantsReturn = wantsReturn;
  look->secure = secure;
  look->maxLength = item.GetMaxLength();
  look->placeholder = placeholder;
  look->placeholderColor = placeholderColor;
}

void ZqTestTextField::SetEditedText(const char* text) {
  // The widget's text is left alone, so an edit that ends without a commit keeps the old text.
  if (log_) log_->push_back(std::string("edited ") + text);
}

void ZqTestTextField::CommitText(const char* text) {
  if (log_) log_->push_back(std::string("commit ") + text);
  SetText(text, true);
}

void ZqTestTextField::EndEdit(int32_t reason) {
  ++ends;
  if (log_) log_->push_back("end " + std::to_string(reason));
}

void ZqTestTextField::OnDoubleClick(ZqPoint, int32_t button, uint8_t) {
  if (button == 0) BeginEdit();
}
