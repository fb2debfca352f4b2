// ZqPopupMenuWidget (type 'menu'): the popup menu. A column of text rows
// with optional icons, check marks, shortcuts, separators and cascading
// submenus, shown on a modal layer of the root and closed by a choice
// ('!bp_', GetChosenId) or a cancel ('!mc_'). Closed, it is an ordered item
// store whose value is the index of its current item. It wraps itself in a
// scroll container that scrolls it in whole rows.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_text_item.h"

class ZqImage;
class ZqRootWidget;

// How a menu is brought in; no flags or no duration shows it at once.
struct ZqMenuTransition {
  int32_t easingCurve = 0;
  uint8_t flags = 0;  // 0x1/0x2 horizontal, 0x4/0x8 vertical slides, 0x10 fade, 0x20 explicit start
  int32_t duration = 0;
  ZqPoint startPoint;
  ZqRect startRect;
};

class ZqPopupMenuWidget : public ZqPanelWidget {
 public:
  enum ItemFlags : uint32_t {
    kItemDisabled = 0x1,
    kItemChecked = 0x2,
    kItemSeparator = 0x4,
    kItemSubmenu = 0x8,
  };
  static constexpr int32_t kTextBytes = 255;
  static constexpr int32_t kShortcutBytes = 32;

  struct MENUITEM {
    char text[256] = {};
    char shortcut[36] = {};
    int32_t id = 0;
    ZqImage* icon = nullptr;
    int32_t iconFrame = 0;
    void* userData = nullptr;
    uint32_t flags = 0;
    ZqPopupMenuWidget* submenu = nullptr;
    ZqPopupMenuWidget* owner = nullptr;
  };

  // What a custom row painter gets.
  struct DrawRecord {
    ZqDrawContext* context;
    int32_t row;
    MENUITEM* item;
    ZqTextItem* text;
    ZqRect rowRect;
    bool hilited;
    int32_t leftEdge;
    int32_t rightEdge;
    ZqRect iconBox;
  };
  class IItemDrawer {
   public:
    // True when it painted the row; the menu then draws nothing of it.
    virtual bool Draw(ZqPopupMenuWidget& menu, const DrawRecord& record) = 0;

   protected:
    ~IItemDrawer() = default;
  };

  ZqPopupMenuWidget(int32_t id, int32_t width, int32_t maxHeight, int32_t itemHeight, int32_t minVisibleItems,
                    const ZqFont& font, int32_t textSize, ZqColor textColor, ZqColor backColor,
                    ZqColor hiliteTextColor, ZqColor hiliteBackColor);
  // A submenu of parent, with its looks.
  explicit ZqPopupMenuWidget(ZqPopupMenuWidget* parent);
  ~ZqPopupMenuWidget() override;

  void OnTimer(uint32_t milliseconds) override;
  ZqWidget* Clone(bool deep) const override;
  // Every setting, not the items.
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void ReloadImages() override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnTap(const ZqGesture& gesture) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void OnMouseMove(ZqPoint point, uint8_t modifiers) override;
  void OnMouseLeave(ZqPoint point, uint8_t modifiers) override;
  void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;
  void OnLayerRemoved() override;
  void OnScrollEnd() override;
  bool AcceptsGesture(ZqPoint point, int32_t kind) const override;

  // ---- Items (refused while open, except SetItemFlags and queries) ----
  MENUITEM* InsertItem(int32_t index, const char* text, ZqImage* icon, int32_t iconFrame, int32_t id, uint32_t flags);
  bool RemoveAllItems();
  bool SetItemEnabled(int32_t index, bool enabled);
  bool SetSeparator(int32_t index);
  bool SetItemFlags(int32_t index, uint32_t mask, bool on);
  // Cut to 32 bytes on a character boundary; a tab splits off the key.
  bool SetItemShortcut(int32_t index, const char* label);
  bool IsItemEnabled(int32_t index) const;
  bool IsItemDisabled(int32_t index) const;
  MENUITEM* GetItem(int32_t index) const;
  int32_t GetItemCount() const { return items_.Count(); }
  int32_t IndexOfId(int32_t id) const;
  MENUITEM* FindItemById(int32_t id) const;
  int32_t GetChosenId() const { return parentMenu_ ? -1 : chosenId_; }
  bool SelectById(int32_t id);
  MENUITEM* GetCurrentLeaf() const;
  MENUITEM* StepLeaf(bool forward);

  // ---- Appearance ----
  bool SetWidth(int32_t width);
  bool SetMaxHeight(int32_t height);
  bool SetMinVisibleItems(int32_t count);
  bool SetItemHeight(int32_t height);
  void SetTextColor(ZqColor color);
  void SetHiliteColors(ZqColor text, ZqColor back);
  void SetFont(const ZqFont& font, int32_t size);
  void SetTextAlignment(uint8_t alignment);
  void SetDisabledTextOpacity(float opacity);
  void SetMargins(int32_t checkColumn, int32_t submenuColumn, bool collapse);
  void SetIcon(int32_t iconColumnWidth, const ZqRect& iconRect, ZqImage* defaultIcon);
  void SetCheckImage(ZqImage* image);
  void SetSubmenuImage(ZqImage* image);
  void SetItemDrawer(IItemDrawer* drawer) { itemDrawer_ = drawer; }
  void SetTransitions(const ZqMenuTransition& show, const ZqMenuTransition& submenu);
  void SetLayerLook(uint8_t alpha, ZqColor color);
  void SetSubmenuPlacement(int32_t placement) { submenuPlacement_ = placement; }
  bool UpdateWidth();
  int32_t GetMenuWidth() const { return width_; }
  int32_t GetItemHeight() const { return itemHeight_; }

  // ---- Showing and closing ----
  bool PopupInRoot(ZqRootWidget* root, INotifyReceiver* listener, ZqPoint point, int32_t placement,
                   int32_t flipOffsetY, int32_t preselectedId);
  void Popup(ZqPoint point, int32_t placement, int32_t flipOffsetX, int32_t flipOffsetY, bool flipH, bool flipV,
             int32_t preselectedId);
  void Close(bool chosen);
  void ChooseItem();
  void OpenSubmenu(int32_t index, bool byKeyboard);
  void CloseSubmenu();
  void MarkSubmenusForRestyle();
  ZqRect GetItemRect(int32_t index) const;
  void InvalidateItem(int32_t index);
  void ScrollItemIntoView(int32_t index);

  bool IsOpen() const { return isOpen_ != 0; }
  int32_t GetHiliteIndex() const { return hiliteIndex_; }
  ZqPopupMenuWidget* GetOpenSubmenu() const { return openSubmenu_; }
  ZqPopupMenuWidget* GetParentMenu() const { return parentMenu_; }

 private:
  void Init();
  void SetHilite(int32_t index);
  void HoverAt(ZqPoint point);
  void ScheduleHover(int32_t index);
  ZqPopupMenuWidget* TopMenu();
  int32_t FirstEnabled(int32_t from, int32_t step) const;
  void ApplyRange();
  void DeleteItem(MENUITEM* item);
  void DrawRow(ZqDrawContext& context, int32_t row);
  void DrawShortcut(ZqDrawContext& context, const MENUITEM& item, const ZqRect& textRect, ZqColor color);
  int32_t LeftEdge() const;
  int32_t RightEdge() const;
  static void Retain(ZqImage*& held, ZqImage* image);

  ZqArray<MENUITEM*> items_;
  int32_t width_ = 0;
  int32_t maxHeight_ = 0;
  int32_t itemHeight_ = 20;
  int32_t minVisibleItems_ = 1;
  ZqColor textColor_;
  ZqColor hiliteTextColor_;
  ZqColor hiliteBackColor_;
  ZqTextItem textItem_;
  ZqPopupMenuWidget* openSubmenu_ = nullptr;
  ZqPopupMenuWidget* parentMenu_ = nullptr;
  int32_t hiliteIndex_ = -1;
  int32_t chosenId_ = -1;
  uint8_t isOpen_ = 0;
  uint8_t hasSubmenus_ = 0;
  uint8_t hasChecks_ = 0;
  uint8_t closingByChoice_ = 0;
  int32_t preselectedId_ = -1;
  int32_t checkColumnWidth_ = 12;
  int32_t submenuColumnWidth_ = 12;
  uint8_t collapseColumns_ = 1;
  int32_t iconColumnWidth_ = 0;
  ZqRect iconRect_;
  ZqImage* defaultIcon_ = nullptr;
  ZqImage* checkImage_ = nullptr;
  ZqImage* submenuImage_ = nullptr;
  IItemDrawer* itemDrawer_ = nullptr;
  ZqPoint lastMousePoint_{-1, -1};
  uint8_t pressedInside_ = 0;
  uint8_t hoverPending_ = 0;
  int32_t hoverIndex_ = -1;
  uint32_t hoverStart_ = 0;
  int32_t submenuPlacement_ = 0;
  uint8_t needsRestyle_ = 1;
  uint8_t layerAlpha_ = 255;
  ZqColor layerColor_{0, 0, 0, 0};
  ZqRootWidget* root_ = nullptr;
  ZqMenuTransition showTransition_;
  ZqMenuTransition submenuTransition_;
};
