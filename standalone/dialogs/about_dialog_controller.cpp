/*
 * Builds the about box's tab controllers from the widgets found in its panel, sizes the tab
 * buttons by the selection and fits the legal text into its scroll panel. MakeTabController hands
 * the container to the tab controller, which makes one page controller for each page widget it
 * finds. The legal page measures its text once, in its constructor, and sets the content size and
 * scroll step from that.
 */
#include "standalone/dialogs/about_dialog_controller.h"

#include <cmath>
#include <memory>

#include "app/framework/qv_app.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_scrollable_panel_widget.h"
#include "gui/widgets/zq_text_widget.h"

namespace {

// The text's room: the right edge keeps clear of the scroll bar.
constexpr int32_t kScrollBarMargin = 8;
// Tall enough for any legal text: the lines are counted, not drawn.
constexpr int32_t kMeasureHeight = 1 << 20;

}  // namespace

AboutDialogController::AboutDialogController(QvApp* app)
    : K47AboutDialogController(app, MakeTitle(app), kPanelXml) {}

QvTabViewController* AboutDialogController::MakeTabController(ZqWidget* panel) {
  ZqWidget* container = panel->FindWidgetById(kContainerId);
  return container ? new QdAboutTabViewController(GetApp(), container) : nullptr;
}

QdAboutTabViewController::QdAboutTabViewController(QvApp* app, ZqWidget* container)
    : K47AboutTabViewController(app, container, container ? container->FindWidgetById(kSelectorId) : nullptr) {
  ZqWidget* about = container ? container->FindWidgetById(K47AboutViewController::kPageId) : nullptr;
  ZqWidget* legal = container ? container->FindWidgetById(K47LegalViewController::kPageId) : nullptr;
  // A page missing from the panel is passed on as null instead of a controller without a widget.
  AddPages(about ? new QdAboutViewController(app, about) : nullptr,
           legal ? new QdLegalViewController(app, legal) : nullptr);
}

void QdAboutTabViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) {
  // User and program changes both count, so a tab chosen by code gets its wide button too.
  if (sender && sender == GetSelector() && (code == kZqNotifyUserValueChange || code == kZqNotifyProgramValueChange)) {
    SizeTabButtons();
  }
  K47AboutTabViewController::HandleWidgetMessage(code, sender, data, context);
}

void QdAboutTabViewController::SizeTabButtons() {
  ZqWidget* selector = GetSelector();
  const int32_t width = selector->GetBounds().Width();
  for (int32_t i = 0; i < 2 && i < selector->GetChildCount(); ++i) {
    ZqWidget* button = selector->GetChild(i);
    ZqRect bounds = button->GetBounds();
    // With a selector 100 units wide, the selected button ends at 100 and the other at 98.
    bounds.right = i == selector->GetValue() ? width : width - 2;
    button->SetBounds(bounds, true);
  }
}

QdLegalViewController::QdLegalViewController(QvApp* app, ZqWidget* page) : K47LegalViewController(app, page) {
  scroll_ = page ? dynamic_cast<ZqScrollablePanelWidget*>(page->FindWidgetById(kScrollId)) : nullptr;
  // The base's own check must hold as well: FitText uses both text_ and scroll_ without testing
  // them.
  valid_ = valid_ && scroll_ != nullptr;
  if (valid_) FitText();
}

void QdLegalViewController::FitText() {
  const ZqWidget* outer = scroll_->GetScrollContainer() ? scroll_->GetScrollContainer() : scroll_;
  ZqRect room = outer->GetBounds();
  room.right -= kScrollBarMargin;
  // A container narrower than the margin still gives a width of 1, so the line count never sees an
  // empty or negative one.
  const int32_t width = room.Width() > 0 ? room.Width() : 1;
  // Nothing is drawn here: the one-pixel context serves only to measure with the text's own font
  // and size.
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  if (!context) return;
  ZqTextItem& item = text_->TextItem();
  context->SetFont(item.GetFont(), item.GetTextSize());
  const float lineHeight = context->GetLineSpacing();
  const int32_t lines = item.CountLines(*context, ZqRect(0, 0, width, kMeasureHeight));
  const float extent = context->GetFontAscent() + context->GetFontDescent();
  const float rest = extent > lineHeight ? extent - lineHeight : 0.0f;
  // The last line may reach below its line spacing, so that rest is added before rounding. Ten
  // lines of 12.5 with an extent of 14 give 125 + 1.5, rounded to 127.
  const int32_t height = static_cast<int32_t>(std::floor(static_cast<float>(lines) * lineHeight + rest + 0.5f));
  const int32_t step = static_cast<int32_t>(std::lround(lineHeight));
  scroll_->SetVScrollStep(step > 0 ? step : 1, scroll_->GetVPage());
  scroll_->SetHScrollStep(1, scroll_->GetHPage());

  ZqWidget* content = scroll_->GetContent();
  if (!content) return;
  const ZqRect& bounds = content->GetBounds();
  if (bounds.Width() == width && bounds.Height() == height) return;
  content->SetBounds(ZqRect(bounds.left, bounds.top, bounds.left + width, bounds.top + height), false);
  // The text keeps its left and top offset and reaches the content's right and bottom edges. Under
  // any other parent these sizes would not be in its coordinates.
  if (text_->GetParent() == content) {
    const ZqRect& t = text_->GetBounds();
    text_->SetBounds(ZqRect(t.left, t.top, width - t.left, height - t.top), false);
  }
  scroll_->LayoutChildren(true);
}
