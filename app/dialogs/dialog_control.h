// One control of an open dialog: what its template item said (class name,
// id, style bits, text) with its pixel rectangle, and the state its kind
// keeps (check state, items, rows, tabs, range and position, the edit's
// caret). The dialog layers read and change the fields directly and ask the
// dialog to redraw (QvDlgWindow::Redraw); changes that the system would
// report go through QvDlgWindow's operations instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/draw/zq_rect.h"

class QvDlgWindow;
class ZqDrawContext;
class ZqImage;
struct QvDlgControl;

// What the dialog layer above sees of a control's input before the manager
// acts on it (a press, a drag), and the control's end; true consumes the
// input.
enum QvDlgFilterEvent : int32_t { kQvDlgFilterPress = 0, kQvDlgFilterDrag = 1, kQvDlgFilterGone = 2 };
typedef bool (*QvDlgControlFilter)(QvDlgControl* control, int32_t event, ZqPoint point, uint8_t modifiers,
                                   void* userData);
// The layer above draws a static's content itself (an image); true when it
// did.
typedef bool (*QvDlgControlPaint)(const QvDlgControl& control, ZqDrawContext& context, void* userData);

enum QvDlgControlKind : int32_t {
  kQvDlgUnknown = 0,
  kQvDlgPushButton,
  kQvDlgCheckBox,  // also three-state boxes
  kQvDlgRadioButton,
  kQvDlgGroupBox,
  kQvDlgStatic,
  kQvDlgEdit,
  kQvDlgComboBox,
  kQvDlgListBox,
  kQvDlgListView,
  kQvDlgTab,
  kQvDlgTrackbar,
  kQvDlgProgress,
  kQvDlgUpDown,
};

// The kind for a template's class name (compared without case) and style.
QvDlgControlKind QvDlgKindOf(const char* className, uint32_t style);

struct QvDlgItem {
  std::string text;
  uintptr_t data = 0;
};

struct QvDlgListColumn {
  std::string title;
  int32_t width = 0;
  uint32_t format = 0;  // 0 left, 1 right, 2 centre
};

// A picture of a list view's small image list: a manager icon by number,
// or an image (released with the last copy).
struct QvDlgListImage {
  int32_t icon = 0;
  std::shared_ptr<ZqImage> image;
};

struct QvDlgListRow {
  std::vector<std::string> cells;
  uintptr_t data = 0;
  bool selected = false;
  // Per cell, an index into the control's list images; -1 or missing: none.
  std::vector<int32_t> cellImages = {};
};

struct QvDlgControl {
  QvDlgWindow* dialog = nullptr;
  std::string className;
  QvDlgControlKind kind = kQvDlgUnknown;
  int32_t id = 0;
  uint32_t style = 0;
  std::string text;
  ZqRect rect;  // pixels, in the dialog's client area
  bool enabled = true;
  bool visible = true;
  // The dialog font's line height and mean character width in pixels.
  int32_t lineHeight = 13;
  int32_t charWidth = 6;

  // Buttons: 0 clear, 1 checked, 2 indeterminate.
  int32_t check = 0;
  // Combo boxes, list boxes: the items and the selected one (-1 none).
  std::vector<QvDlgItem> items;
  int32_t selection = -1;
  bool dropped = false;
  // Combo boxes: the open list's height below the closed box (the rest of
  // the template's height, as the system counts it).
  int32_t dropHeight = 0;
  // List views.
  std::vector<QvDlgListColumn> columns;
  std::vector<QvDlgListRow> rows;
  // A list view's small image list (16 x 16 pictures).
  std::vector<QvDlgListImage> listImages;
  int32_t focusRow = -1;
  int32_t anchorRow = -1;
  // Rows and list items: the first one shown.
  int32_t topRow = 0;
  // Tab controls: the tabs' texts and the current one.
  std::vector<std::string> tabs;
  int32_t currentTab = -1;
  // Trackbars, progress bars and up-downs.
  int32_t minimum = 0;
  int32_t maximum = 100;
  int32_t position = 0;
  int32_t pageSize = 20;
  // Up-downs: the control whose number they step.
  QvDlgControl* buddy = nullptr;
  // Edits: caret and the selection's other end, in bytes of text.
  size_t caret = 0;
  size_t selectionAnchor = 0;
  // Edits: the most bytes the text may hold; 0 no limit.
  size_t textLimit = 0;
  // The layer above's look at the input (null none).
  QvDlgControlFilter filter = nullptr;
  QvDlgControlPaint paint = nullptr;  // statics
  void* filterData = nullptr;         // for both

  // The kinds that take the focus (a click on one moves it there).
  bool TakesFocus() const;
  // A tab stop the keyboard can reach now.
  bool TakesTab() const;
  bool IsRadio() const { return kind == kQvDlgRadioButton; }
  // A button whose check state the manager toggles itself on a click.
  bool IsAutomatic() const;
  // The rows a list view or the items a list box shows at once.
  int32_t VisibleRows() const;
  int32_t RowHeight() const;
  // The header's height of a list view in report view (0 without columns).
  int32_t HeaderHeight() const;
  // A list view's rows' rectangle under the header.
  ZqRect RowsRect() const;
  // Trackbars: the channel and the thumb at the current position.
  ZqRect ThumbRect() const;
  ZqRect ChannelRect() const;
  int32_t PositionAt(int32_t pixel) const;
  // Tabs: each tab's rectangle across the top.
  std::vector<ZqRect> TabRects() const;
  // A tab control's page area: below the tabs, inside the frame.
  ZqRect TabDisplayRect() const;
  // Combo boxes: the open list's rectangle and its rows' height.
  ZqRect DropRect() const;
};
