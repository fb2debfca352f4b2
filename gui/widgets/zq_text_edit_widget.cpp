/*
 * Shows a text that can be edited in place, with the typing itself left to an editor of the window
 * port. BeginEdit asks the port for it; text then comes back through SetEditedText while typing,
 * CommitText when accepted and EndEdit at the close, which send the matching notifications. With
 * keepActiveText_ set, GetText returns the text being typed rather than the last committed one. In
 * secure mode the widget shows a fixed mask and keeps no typed text, so a listener gets it from
 * the commit notification alone.
 */
#include "gui/widgets/zq_text_edit_widget.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

namespace {

// The same for every secret, so that its length shows nowhere.
constexpr const char* kSecureMask = "*******";

}  // namespace

ZqTextEditWidget::ZqTextEditWidget(int32_t id, const ZqRect& rect, const ZqFont& font, int32_t textSize,
                                   ZqColor textColor, ZqColor fillColor)
    : ZqTextWidget(id, rect, font, textSize, textColor, fillColor),
      placeholder_(this, "", font, textSize, textColor, 0) {
  SetFlags(kZqFlagFocusable, true, false);
  SetForegroundColor(textColor, false);
  Invalidate();
}

ZqTextEditWidget::~ZqTextEditWidget() { placeholder_.FreeText(); }

ZqWidget* ZqTextEditWidget::Clone(bool deep) const {
  auto* copy = new ZqTextEditWidget(0, ZqRect(), ZqFont(), 0, ZqColor(), ZqColor());
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqTextEditWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqTextWidget::CopyFrom(source, deep);
  const auto* edit = dynamic_cast<const ZqTextEditWidget*>(source);
  if (!edit) return;
  keepActiveText_ = edit->keepActiveText_;
  secure_ = edit->secure_;
  activateOnFocus_ = edit->activateOnFocus_;
}

ZqWidgetType ZqTextEditWidget::GetType() const { return kZqTypeTextEdit; }

void ZqTextEditWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  ZqTextWidget::Draw(context, clip);
  const char* shown = text_.GetText();
  if (placeholderShown_ && IsEnabledInTree(true) && (!shown || !*shown)) {
    placeholder_.Draw(context, GetTextRect(), true);
  }
  if (HasFocus()) {
    ZqRect frame = GetContentRect();
    frame.Inset(-1, -1);
    context.DrawRect(frame, foregroundColor_, 0);
  }
}

void ZqTextEditWidget::OnMouseDown(ZqPoint, int32_t button, uint8_t modifiers) {
  if (modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks)) return;
  // A press on a field that already has focus brings no focus change, so the edit is started here
  // instead.
  if (button == 0 && activateOnFocus_ && HasFocus()) BeginEdit();
}

void ZqTextEditWidget::OnDoubleClick(ZqPoint, int32_t button, uint8_t modifiers) {
  if (modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks)) return;
  if (button == 0 && !activateOnFocus_) BeginEdit();
}

void ZqTextEditWidget::OnFocusChanged(bool gained, bool redraw) {
  ZqTextWidget::OnFocusChanged(gained, redraw);
  if (gained && activateOnFocus_) BeginEdit();
}

void ZqTextEditWidget::SetText(const char* text, bool redraw) {
  if (secure_) {
    ShowMask(text, redraw);
    return;
  }
  ZqTextWidget::SetText(text, redraw);
  if (keepActiveText_) SetActiveText(text ? text : "");
}

const char* ZqTextEditWidget::GetText() const {
  if (secure_) return "";
  if (keepActiveText_) return hasActiveText_ ? activeText_.c_str() : "";
  return ZqTextWidget::GetText();
}

void ZqTextEditWidget::GetTextEditLook(ZqTextEditLook* look) {
  // A secret starts afresh: handing the editor the mask would make the
  // asterisks the new secret on the next commit.
  look->text = secure_ ? "" : ZqTextWidget::GetText();
  look->font = text_.GetFont();
  look->textSize = text_.GetTextSize();
  look->textColor = text_.GetColor();
  look->alignment = text_.GetAlignment();
  look->textOrigin = GetTextOrigin();
  // Font metrics need a draw context, and a 1 by 1 one is enough. If it cannot be made, the ascent
  // stays 0.
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  int32_t ascent = 0, descent = 0;
  if (context) text_.GetFontMetrics(*context, &ascent, &descent);
  look->ascent = ascent;
  look->wantsReturn = wantsReturn_ != 0;
  look->secure = secure_ != 0;
  look->maxLength = text_.GetMaxLength();
  if (placeholderShown_ && placeholder_.GetText()) {
    look->placeholder = placeholder_.GetText();
    look->placeholderColor = placeholder_.GetColor();
  }
}

void ZqTextEditWidget::BeginEdit() {
  if (placeholderShown_) {
    placeholderShown_ = 0;
    Invalidate();
    placeholderShown_ = 1;
  }
  ZqRootWidget* root = GetRoot();
  ZqWindowPort* port = root ? root->GetWindowPort() : nullptr;
  if (port) {
    if (!IsWhollyInView()) return;
    if (port->BeginTextEdit(this)) {
      editing_ = 1;
      return;
    }
  }
  // Reached without a port or when the port refuses, so a listener gets an end for the edit that
  // never began.
  int32_t reason = kZqEditEndNotStarted;
  SendNotification(kZqNotifyEditEnded, &reason);
}

void ZqTextEditWidget::CommitText(const char* text) {
  if (secure_) {
    ShowMask(text, true);
    SendNotification(kZqNotifySecureCommit, const_cast<char*>(text ? text : ""));
    return;
  }
  text_.SetText(text, false);
  UpdateTextLayout(true);
  if (keepActiveText_) SetActiveText(text ? text : "");
  // Sent last, so that a listener calling GetText gets the new text.
  SendNotification(kZqNotifyUserValueChange, nullptr);
}

void ZqTextEditWidget::SetEditedText(const char* text) {
  if (!keepActiveText_ || secure_) return;
  SetActiveText(text ? text : "");
  SendNotification(kZqNotifyLiveTextChange, nullptr);
}

void ZqTextEditWidget::EndEdit(int32_t reason) {
  // Typed text that was not committed is dropped: with "abc" committed and "abcd" typed, GetText
  // gives "abc" again. A commit therefore has to come before EndEdit.
  if (keepActiveText_ && !secure_) SetActiveText(ZqTextWidget::GetText());
  editing_ = 0;
  SendNotification(kZqNotifyEditEnded, &reason);
}

// A real change of mode clears the text both ways, so that neither plain text nor the mask crosses
// over. Setting the same mode again leaves it alone.
void ZqTextEditWidget::SetSecure(bool secure) {
  if ((secure_ != 0) == secure) return;
  secure_ = secure ? 1 : 0;
  text_.SetText("", false);
  UpdateTextLayout(true);
  SetActiveText(nullptr);
}

void ZqTextEditWidget::SetKeepActiveText(bool keep) {
  keepActiveText_ = keep ? 1 : 0;
  if (keep && !secure_) SetActiveText(ZqTextWidget::GetText());
}

void ZqTextEditWidget::SetActiveText(const char* text) {
  hasActiveText_ = text != nullptr;
  activeText_ = text ? text : "";
}

void ZqTextEditWidget::SetPlaceholder(const char* text, float opacity) {
  // Copied first, since it brings the look of the text and would overwrite the placeholder's own
  // text and colour if it came later.
  placeholder_.CopyFrom(text_, this);
  if (text && *text) {
    placeholder_.SetText(text, false);
    ZqColor color = text_.GetColor();
    const float held = std::clamp(opacity, 0.0f, 1.0f);
    // Alpha 200 at opacity 0.5 becomes 100; the clamp keeps the result within a byte.
    color.a = static_cast<uint8_t>(std::lround(color.a * held));
    placeholder_.SetColor(color, false);
    placeholderShown_ = 1;
  } else {
    placeholder_.SetText("", false);
    placeholderShown_ = 0;
  }
  Invalidate();
}

void ZqTextEditWidget::ShowMask(const char* text, bool redraw) {
  // Empty or null text gives no mask, so the placeholder can show.
  text_.SetText(text && *text ? kSecureMask : "", false);
  UpdateTextLayout(redraw);
  SetActiveText(nullptr);
}

// Checks each ancestor in turn, since the field may stick out of any of them. Edges that touch
// count as inside: content from 0 to 100 holds a field from 20 to 100 but not one from 20 to 101.
// A field without a parent passes.
bool ZqTextEditWidget::IsWhollyInView() const {
  for (const ZqWidget* ancestor = GetDirectParent(); ancestor; ancestor = ancestor->GetDirectParent()) {
    const ZqRect rect = GetRectRelativeTo(ancestor);
    const ZqRect content = ancestor->GetContentRect();
    if (rect.left < content.left || rect.top < content.top || rect.right > content.right ||
        rect.bottom > content.bottom) {
      return false;
    }
  }
  return true;
}
