// The adapters of each control kind over QvHWNDCtrlAdapter; the factory
// (qv_dlg_adapter_factory.h) picks one by the control's kind and style.
#pragma once

#include <string>
#include <vector>

#include "app/dialogs/qv_hwnd_ctrl_adapter.h"

// Push buttons: command 1 makes it the default button (a on) or not.
class QvHWNDButtonAdapter : public QvHWNDCtrlAdapter {
 public:
  using QvHWNDCtrlAdapter::QvHWNDCtrlAdapter;
  int32_t Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) override;
};

// Check boxes: 1 checked, 0 not.
class QvHWNDToggleAdapter : public QvHWNDCtrlAdapter {
 public:
  using QvHWNDCtrlAdapter::QvHWNDCtrlAdapter;
  int32_t SetValue(int32_t value) override;
  int32_t GetValue() override;
};

// A radio group through its leader: the index of the checked button.
class QvHWNDRadioAdapter : public QvHWNDCtrlAdapter {
 public:
  using QvHWNDCtrlAdapter::QvHWNDCtrlAdapter;
  int32_t SetValue(int32_t value) override;
  int32_t GetValue() override;
  void Show(bool visible) override;

 private:
  std::vector<QvDlgControl*> Group();
};

// Edits: the text as a signed number; a buddy up-down follows it and
// bounds it when the edit loses the focus. 1 read-only, 2 text limit,
// 3 digits only.
class QvHWNDEditBoxAdapter : public QvHWNDCtrlAdapter {
 public:
  QvHWNDEditBoxAdapter(QvDlgControl* control, QvDlgImplZq* owner);
  int32_t SetValue(int32_t value) override;
  int32_t GetValue() override;
  void Enable(bool enabled) override;
  void Show(bool visible) override;
  int32_t Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) override;
  void FocusLost() override;

 private:
  QvDlgControl* buddy_ = nullptr;
};

// Combo boxes: a drop-down list by its selection, an editable one by its
// text's place in the list.
class QvHWNDComboBoxAdapter : public QvHWNDCtrlAdapter {
 public:
  QvHWNDComboBoxAdapter(QvDlgControl* control, QvDlgImplZq* owner);
  int32_t SetValue(int32_t value) override;
  int32_t GetValue() override;
  int32_t Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) override;

 private:
  int32_t ListCommand(QvDlgControl* control, int32_t op, intptr_t a, intptr_t b, void* p, void* q);
  int32_t EditCommand(QvDlgControl* control, int32_t op, intptr_t a, intptr_t b, void* p);
  int32_t Answer(bool ok);
  bool listMode_;
};

// Trackbars: the position. 1 detent (value, threshold in pixels) the
// thumb sticks to; 2 range.
class QvHWNDSliderAdapter : public QvHWNDCtrlAdapter {
 public:
  using QvHWNDCtrlAdapter::QvHWNDCtrlAdapter;
  int32_t SetValue(int32_t value) override;
  int32_t GetValue() override;
  int32_t Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) override;
  bool FilterMouse(int32_t event, ZqPoint point, uint8_t modifiers) override;

 private:
  int32_t anchorX_ = -1;
  int32_t detentValue_ = 0;
  int32_t threshold_ = 0;
  int32_t lastX_ = -1;
};

// Progress bars: the position; 1 range.
class QvHWNDProgressAdapter : public QvHWNDCtrlAdapter {
 public:
  using QvHWNDCtrlAdapter::QvHWNDCtrlAdapter;
  int32_t SetValue(int32_t value) override;
  int32_t GetValue() override;
  int32_t Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) override;
};

// Tab controls: one page per backslash-separated name of the control's
// text, each named for its template (upper case, spaces as underscores).
// The value is the creation index of the current page; 1 removes (a off)
// or puts back (a on) a page's tab, 2 asks whether it is there.
class QvHWNDTabAdapter : public QvHWNDCtrlAdapter {
 public:
  struct Page {
    std::string name;     // the template's name
    std::string tabText;  // the tab's text, kept while it is removed
    bool present = true;
    int32_t index = 0;  // creation index
    // The page's controls, over the tab's page area, with the visibility
    // their template gave them; none when the module has no such page.
    std::vector<QvDlgControl*> controls;
    std::vector<bool> ownVisible;
  };
  static constexpr size_t kMaxPages = 256;

  // With an owner, each page's template (by name, from the owner's module)
  // is added to the tab's dialog with its list records; only the first
  // page shows.
  QvHWNDTabAdapter(QvDlgControl* control, QvDlgImplZq* owner);
  // Switches always, the pages with it.
  int32_t SetValue(int32_t value) override;
  int32_t GetValue() override;
  int32_t Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) override;
  // Hidden: every page goes with the tab; shown: the current page with it.
  void Show(bool visible) override;
  // The page of the current tab, shown or hidden (the routing's tab change).
  void ShowCurrentPage(bool visible);
  const std::vector<Page>& Pages() const { return pages_; }

 private:
  void ShowPage(int32_t page, bool visible);
  // The control's tab holding page index; -1 when its tab is removed.
  int32_t TabOf(int32_t page) const;
  int32_t PageAtTab(int32_t tab) const;
  void Rebuild(QvDlgControl* control, int32_t currentPage);
  std::vector<Page> pages_;
};

// List views in report view: columns, rows with their data, selection.
class QvHWNDListViewAdapter : public QvHWNDCtrlAdapter {
 public:
  QvHWNDListViewAdapter(QvDlgControl* control, QvDlgImplZq* owner);
  int32_t Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) override;

 private:
  std::vector<bool> imageColumns_;
};
