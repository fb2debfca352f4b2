/*
 * Shows one page controller at a time, following the value of a selector widget. SetPages hides
 * the pages and sets the selector to 0; the selector's notification then reaches
 * HandleWidgetMessage, which calls ShowPage. The page shown last also answers command queries.
 */
#include "app/framework/qv_tab_view_controller.h"

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"

QvTabViewController::QvTabViewController(QvApp* app, ZqWidget* widget, ZqWidget* selector)
    : QvViewController(app, widget, false), selector_(selector) {}

bool QvTabViewController::SetPages(const QvArray<QvViewController*>& pages) {
  // A selector with maximum 2 needs exactly 3 pages. The sum is done in 64 bits so that the
  // largest maximum cannot overflow.
  if (!selector_ || static_cast<int64_t>(selector_->GetMaximum()) + 1 != static_cast<int64_t>(pages.GetCount())) {
    return false;
  }
  pages_.RemoveAll();
  // Cleared so that ShowPage sends no disappear calls to a page of the previous set.
  current_ = nullptr;
  for (uint32_t i = 0; i < pages.GetCount(); ++i) {
    QvViewController* page = pages[i];
    pages_.Append(page);
    ZqWidget* widget = page ? page->GetWidget() : nullptr;
    if (!widget) continue;
    if (ZqWidget* container = widget->GetScrollContainer()) {
      container->SetVisible(false, true);
    } else if (widget->IsVisibleInTree(false)) {
      widget->SetVisible(false, true);
    }
    // A widget about to be out of sight must not keep the keyboard focus.
    if (ZqRootWidget* root = widget->GetRoot()) {
      if (root->GetFocusedWidget() == widget && widget->HasFlags(kZqFlagFocusable)) root->SetFocus(nullptr, true);
    }
    widget->SyncLayerVisibility();
  }
  // The selector may already stand at 0; invalidating its value first lets the set below still
  // count as a change and show page 0.
  selector_->InvalidateValue();
  selector_->SetValue(0, kZqNotifyProgramValueChange, true);
  return true;
}

void QvTabViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) {
  QvViewController::HandleWidgetMessage(code, sender, data, context);
  if (sender != nullptr && sender == selector_ &&
      (code == kZqNotifyUserValueChange || code == kZqNotifyProgramValueChange)) {
    ShowPage(selector_->GetValue());
  }
}

void QvTabViewController::ShowPage(int32_t index) {
  // An index outside the pages leaves the current page showing.
  if (index < 0 || static_cast<uint32_t>(index) >= pages_.GetCount()) return;
  QvViewController* old = current_;
  QvViewController* page = pages_[static_cast<uint32_t>(index)];
  // Switched before the appear and disappear calls, so a command query made from within them
  // already goes to the new page. A null page is allowed: the old one is hidden and nothing
  // replaces it.
  current_ = page;
  if (old && old->GetWidget()) {
    old->ViewWillDisappear();
    old->GetWidget()->SetVisible(false, false);
    old->ViewDidDisappear();
  }
  if (page && page->GetWidget()) {
    ZqWidget* widget = page->GetWidget();
    page->ViewWillAppear();
    if (ZqWidget* container = widget->GetScrollContainer()) {
      container->SetVisible(true, true);
    } else {
      widget->SetVisible(true, true);
    }
    widget->SyncLayerVisibility();
    page->ViewDidAppear();
  }
  if (GetWidget()) GetWidget()->Invalidate();
}

bool QvTabViewController::QueryCommandState(uint32_t command, QvCommandState* state) {
  if (current_) return current_->QueryCommandState(command, state);
  return QvViewController::QueryCommandState(command, state);
}
