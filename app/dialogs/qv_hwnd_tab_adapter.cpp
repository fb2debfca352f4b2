#include <cctype>

#include "app/dialogs/dialog_template.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_dlg_impl_zq.h"
#include "app/dialogs/qv_hwnd_adapters.h"

namespace {

// A page's template name: the tab's text in upper case, spaces as
// underscores.
std::string TemplateName(const std::string& text) {
  std::string name;
  for (char ch : text)
    name.push_back(ch == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
  return name;
}

}  // namespace

QvHWNDTabAdapter::QvHWNDTabAdapter(QvDlgControl* control, QvDlgImplZq* owner)
    : QvHWNDCtrlAdapter(control, owner) {
  const std::string& text = control->text;
  size_t start = 0;
  while (start <= text.size() && pages_.size() < kMaxPages) {
    size_t end = text.find('\\', start);
    if (end == std::string::npos) end = text.size();
    const std::string tab = text.substr(start, end - start);
    if (!tab.empty()) {
      Page page;
      page.name = TemplateName(tab);
      page.tabText = tab;
      page.index = static_cast<int32_t>(pages_.size());
      pages_.push_back(page);
    }
    start = end + 1;
  }
  if (owner) {
    const ZqPoint origin = control->TabDisplayRect().TopLeft();
    for (Page& page : pages_) {
      const QvDlgTemplate* tpl = QvFindDialogTemplateByName(owner->GetModule(), page.name.c_str());
      if (!tpl) continue;  // the tab stays, without a page
      page.controls = control->dialog->AddPage(*tpl, origin);
      for (const QvDlgControl* c : page.controls) page.ownVisible.push_back(c->visible);
      owner->ApplyDialogInit(control->dialog, tpl->id);
      if (page.index != 0) ShowPage(page.index, false);
    }
  }
  Rebuild(control, pages_.empty() ? -1 : 0);
}

void QvHWNDTabAdapter::ShowPage(int32_t page, bool visible) {
  if (page < 0 || page >= static_cast<int32_t>(pages_.size())) return;
  Page& p = pages_[static_cast<size_t>(page)];
  for (size_t i = 0; i < p.controls.size(); ++i) {
    QvDlgControl* c = p.controls[i];
    c->dialog->Show(c, visible && p.ownVisible[i]);
  }
}

void QvHWNDTabAdapter::ShowCurrentPage(bool visible) {
  QvDlgControl* control = Live();
  if (control) ShowPage(PageAtTab(control->currentTab), visible);
}

void QvHWNDTabAdapter::Show(bool visible) {
  QvDlgControl* control = Live();
  if (!control) return;
  if (!visible) {
    for (const Page& page : pages_) ShowPage(page.index, false);
  }
  QvHWNDCtrlAdapter::Show(visible);
  if (visible) ShowCurrentPage(true);
}

// Tabs keep their pages' creation order, so a tab put back goes before
// the next higher page's.
void QvHWNDTabAdapter::Rebuild(QvDlgControl* control, int32_t currentPage) {
  control->tabs.clear();
  for (const Page& page : pages_) {
    if (page.present) control->tabs.push_back(page.tabText);
  }
  control->currentTab = currentPage >= 0 ? TabOf(currentPage) : -1;
  control->dialog->Redraw(control);
}

int32_t QvHWNDTabAdapter::TabOf(int32_t page) const {
  if (page < 0 || page >= static_cast<int32_t>(pages_.size()) || !pages_[static_cast<size_t>(page)].present)
    return -1;
  int32_t tab = 0;
  for (int32_t i = 0; i < page; ++i) tab += pages_[static_cast<size_t>(i)].present ? 1 : 0;
  return tab;
}

int32_t QvHWNDTabAdapter::PageAtTab(int32_t tab) const {
  for (const Page& page : pages_) {
    if (page.present && tab-- == 0) return page.index;
  }
  return -1;
}

int32_t QvHWNDTabAdapter::SetValue(int32_t value) {
  QvDlgControl* control = Live();
  if (!control) return kQvDlgErrSet;
  const int32_t tab = TabOf(value);
  if (tab < 0) return kQvDlgErrSet;
  // A tab always switches, even to itself: the dialog hears of it.
  ShowCurrentPage(false);
  control->currentTab = tab;
  ShowCurrentPage(true);
  control->dialog->Redraw(control);
  ReportChange();
  return 0;
}

int32_t QvHWNDTabAdapter::GetValue() {
  QvDlgControl* control = Live();
  const int32_t page = control ? PageAtTab(control->currentTab) : -1;
  SetLastError(page < 0 ? kQvDlgErrGet : 0);
  return page;
}

int32_t QvHWNDTabAdapter::Command(int32_t op, intptr_t a, intptr_t b, intptr_t, void*, void*) {
  QvDlgControl* control = Live();
  if (op != 1 && op != 2) return QvHWNDCtrlAdapter::Command(op, 0, 0, 0, nullptr, nullptr);
  if (!control) {
    SetLastError(kQvDlgErrControl);
    return -1;
  }
  if (a < 0 || a >= static_cast<intptr_t>(pages_.size())) {
    SetLastError(kQvDlgErrPageIndex);
    return -1;
  }
  Page& page = pages_[static_cast<size_t>(a)];
  SetLastError(0);
  if (op == 2) return page.present ? 1 : 0;
  const bool on = b != 0;
  if (page.present == on) return 0;
  int32_t current = PageAtTab(control->currentTab);
  page.present = on;
  if (!on && current == page.index) {
    ShowPage(current, false);
    current = -1;
    for (const Page& p : pages_) {
      if (p.present) {
        current = p.index;
        break;
      }
    }
    ShowPage(current, true);
  }
  Rebuild(control, current);
  return 0;
}
