// QvTabViewController: pages switched by a selector widget (a radio group
// whose value is the page index) inside the controller's own widget.
#pragma once

#include "app/framework/qv_view_controller.h"

class QvTabViewController : public QvViewController {
 public:
  // The widget is not owned; no pages yet.
  QvTabViewController(QvApp* app, ZqWidget* widget, ZqWidget* selector);

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // The current page's answer, or the children's without one.
  bool QueryCommandState(uint32_t command, QvCommandState* state) override;

  // False, keeping the pages there were, without a selector or when the
  // selector's maximum + 1 is not the number of pages. Otherwise hides
  // every page and selects page 0 through the selector. The pages are not
  // owned.
  bool SetPages(const QvArray<QvViewController*>& pages);

  QvViewController* GetCurrentPage() const { return current_; }
  uint32_t GetPageCount() const { return pages_.GetCount(); }
  ZqWidget* GetSelector() const { return selector_; }

 private:
  void ShowPage(int32_t index);

  QvArray<QvViewController*> pages_{8, 8};
  QvViewController* current_ = nullptr;
  ZqWidget* selector_;
};
