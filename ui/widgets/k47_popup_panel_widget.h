// K47PopupPanelWidget: the frame of the product's popups, a rounded panel
// with a triangle on one side pointing at what opened it. Its children
// 'topb' (top bar), 'titl' (title) and 'cont' (content) come from the skin;
// the arrow's allowance goes into their margins.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"

class ZqTextWidget;

class K47PopupPanelWidget : public ZqPanelWidget {
 public:
  static constexpr int32_t kArrowSize = 16;
  enum Side : int32_t { kTop = 0, kLeft = 1, kRight = 2, kBottom = 3 };

  explicit K47PopupPanelWidget(int32_t id);

  bool IsOpaque() const override { return false; }
  void SetBounds(const ZqRect& rect, bool redraw) override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnWindowEvent(uint32_t code) override;

  // An arrow on the top side at position (below 1: none), replacing the
  // previous one's allowance.
  void SetArrow(int32_t position);
  // The old content is deleted; the panel changes size with the content.
  void SetContent(ZqWidget* widget);
  void SetTitle(const char* text, uint32_t flags);
  void ComputeFrameRect();
  // The child's margin on the arrow side moves by the arrow size, when that
  // margin is set (1 or more).
  void AdjustMargin(ZqWidget* child, bool shrink);

  // Finds the skin's children again.
  void FindParts();

  const ZqRect& GetFrameRect() const { return frame_; }
  int32_t GetArrowSide() const { return arrowSide_; }
  int32_t GetArrowPosition() const { return arrowPosition_; }
  int32_t GetArrowSize() const { return arrowSize_; }
  ZqWidget* GetContent() const { return content_; }

 private:
  // Whether the arrow fits on its side between the rounded corners.
  bool ArrowFits(const ZqRect& inner, int32_t radius) const;

  ZqRect frame_;
  int32_t arrowSide_ = kTop;
  int32_t arrowPosition_ = 0;
  int32_t arrowSize_ = 0;
  ZqPanelWidget* topBar_ = nullptr;
  ZqWidget* content_ = nullptr;
  ZqTextWidget* title_ = nullptr;
};
