// A list box or tree in a headless port on the manual clock, with what the
// widget says written down: each code with the id of the row or item it
// names (-1 for codes without one). Clicks carry the window system's
// modifier masks.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/widgets/tests/port_fixture.h"
#include "gui/widgets/zq_list_box_widget.h"
#include "gui/widgets/zq_text_edit_codes.h"
#include "gui/widgets/zq_tree_widget.h"

// A notification's code and the id of its row or item.
struct Said {
  std::string code;
  int32_t id;
  friend bool operator==(const Said&, const Said&) = default;
};
using SaidList = std::vector<Said>;
inline void PrintTo(const Said& said, std::ostream* os) { *os << said.code << " " << said.id; }

// The window system's modifier masks and the arrow keys' keysyms.
constexpr uint32_t kShiftMask = 0x1;
constexpr uint32_t kControlMask = 0x4;
constexpr uint32_t kUpKey = 0xff52;
constexpr uint32_t kDownKey = 0xff54;

class ListPortTest : public PortTest {
 protected:
  static constexpr uint32_t kF2 = 0xffbf;
  static constexpr int32_t kRowHeight = 20;
  // The widgets' top-left corner; their 1-px border puts row 0 at y = 21.
  static constexpr ZqPoint kOrigin{20, 20};

  ListPortTest() : PortTest({}) {}

  // Rows "Row 0" ... with ids 100 + index, in a bordered 200 x 240 list.
  ZqListBoxWidget* AddList(int32_t rows) {
    auto* list = new ZqListBoxWidget(1, ZqRect(kOrigin.x, kOrigin.y, kOrigin.x + 200, kOrigin.y + 240), kRowHeight,
                                     ZqFont("Arial"), 14, ZqColor(0, 0, 0), ZqColor(90, 90, 90),
                                     ZqColor(255, 255, 255), ZqColor(240, 240, 240), ZqColor(255, 255, 255),
                                     ZqColor(40, 80, 200), ZqColor(250, 160, 0));
    list->SetFont(ZqFont("Arial"), 14);
    for (int32_t i = 0; i < rows; ++i) {
      list->InsertItem(-1, ("Row " + std::to_string(i)).c_str(), nullptr, 0, 100 + i, 0, 0);
    }
    list->SetNotifyCallback(&HearList, this);
    Root().AddChild(list, false);
    return list;
  }
  ZqTreeWidget* AddTree() {
    auto* tree = new ZqTreeWidget(2, ZqRect(kOrigin.x, kOrigin.y, kOrigin.x + 200, kOrigin.y + 240), kRowHeight,
                                  ZqFont("Arial"), 14, ZqColor(0, 0, 0), ZqColor(90, 90, 90),
                                  ZqColor(255, 255, 255), ZqColor(255, 255, 255), ZqColor(40, 80, 200),
                                  ZqColor(250, 160, 0));
    tree->SetNotifyCallback(&HearTree, this);
    Root().AddChild(tree, false);
    return tree;
  }

  // The middle of row's text, x from the widget's left.
  static ZqPoint RowPoint(int32_t row, int32_t x = 120) {
    return ZqPoint(kOrigin.x + x, kOrigin.y + 1 + row * kRowHeight + kRowHeight / 2);
  }
  void PressAt(ZqPoint at, uint32_t state = 0) {
    Move(at);
    port_->InjectButton(true, 1, at, state);
    Step();
  }
  void ReleaseAt(ZqPoint at, uint32_t state = 0) {
    port_->InjectButton(false, 1, at, state);
    Step();
  }
  void ClickAt(ZqPoint at, uint32_t state = 0) {
    PressAt(at, state);
    ReleaseAt(at, state);
  }
  // Two clicks inside the double-click time.
  void DoubleClickAt(ZqPoint at) {
    ClickAt(at);
    Ticks(5);
    ClickAt(at);
  }
  // Each UTF-8 character a key press typing it (Latin-1 keysyms are the
  // character's code, others 0x1000000 plus it).
  void Type(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
      const auto lead = static_cast<uint8_t>(text[i]);
      const size_t length = lead < 0x80 ? 1 : (lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4));
      uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
      for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
      const std::string typed = text.substr(i, length);
      const uint32_t keysym = code < 0x100 ? code : 0x1000000 + code;
      port_->InjectKey(true, keysym, 0, typed.c_str());
      port_->InjectKey(false, keysym, 0, typed.c_str());
      Step();
      i += length;
    }
  }
  // 500 ms of double-click time and a little more, on the port's ticks.
  void WaitPastDoubleClickTime() { Ticks(60); }

  static std::vector<int32_t> Selected(const ZqListBoxWidget& list) {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < list.GetItemCount(); ++i) {
      if (list.GetItem(i)->selected) rows.push_back(i);
    }
    return rows;
  }

  SaidList said_;

 private:
  static void HearList(ZqNotifyCode code, ZqWidget*, void* data, void* self) {
    const bool row = code == kZqNotifyListActivate || code == kZqNotifyListTextChange ||
                     code == kZqNotifyListCheckChange;
    if (!row && code != kZqNotifyListSelection) return;
    const int32_t id = row ? static_cast<ZqListBoxWidget::LISTBOXITEM*>(data)->id : -1;
    static_cast<ListPortTest*>(self)->said_.push_back({Name(code), id});
  }
  static void HearTree(ZqNotifyCode code, ZqWidget*, void* data, void* self) {
    const bool item = code == kZqNotifyTreeActivate || code == kZqNotifyTreeExpanded ||
                      code == kZqNotifyTreeCollapsed || code == kZqNotifyTreeTextChange ||
                      code == kZqNotifyTreeCheckChange;
    if (!item && code != kZqNotifyTreeSelection) return;
    const int32_t id = item ? static_cast<ZqTreeWidget::TREEITEM*>(data)->id : -1;
    static_cast<ListPortTest*>(self)->said_.push_back({Name(code), id});
  }
  static std::string Name(ZqNotifyCode code) {
    return {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
            static_cast<char>(code)};
  }
};
