// The scroll scene: a wrapped panel scrolled to its middle with both bars
// (the vertical thumb hovered), stand-alone bars overscrolled past each
// end with their thumbs squeezed (one with the arrow art), and a
// scrollable panel part way down its content.
#include <string>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/tests/gallery/gallery_parts.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_scrollable_panel_widget.h"

namespace {

// Puts scroll bars into states that normally need a user: part way, hovered and beyond their ends.
// Three builders each fill their own area of one backdrop at fixed coordinates and depend on
// nothing from each other. Cells gives the two scrolling panels numbered content, and its spacing
// decides the content sizes they are given. In each builder the content and sizes come before the
// position, since the position is chosen within them.
constexpr uint32_t kArrowArt[] = {1070, 1071, 1072, 1073};  // up, down, left, right
// What a check scrolls with the wheel: the wrapped panel.
constexpr int32_t kWrappedId = 73;

// A grid of numbered cells, so that where the view stands shows.
void Cells(ZqWidget* content, int32_t columns, int32_t rows) {
  // Cells are 56 by 36 on a pitch of 60 by 40, with 4 pixels around them. Eight columns end at 4 +
  // 7 * 60 + 56 = 480, and ten rows at 4 + 9 * 40 + 36 = 400.
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const ZqRect cell = ZqRect::FromSize(4 + c * 60, 4 + r * 40, 56, 36);
      const std::string name = std::to_string(r + 1) + "." + std::to_string(c + 1);
      ZqGalleryLabel(content, cell, name.c_str(), kZqTextCenter | kZqTextMiddle);
    }
  }
}

void Wrapped(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(16, 12), 240, "Scroll container, middle");
  auto* panel = new ZqPanelWidget(kWrappedId, ZqRect::FromSize(16, 36, 240, 180), ZqColor(26, 28, 32));
  backdrop->AddChild(panel, false);
  Cells(panel, 8, 10);
  // The cells' extent plus a 4 pixel margin, 480 + 4 by 400 + 4. Change it along with the column
  // and row counts above.
  panel->MakeScrollable(ZqPoint(484, 404), 0);
  panel->SetVLineStep(20, false);
  ZqScrollWidget* h = panel->GetHScrollBar();
  ZqScrollWidget* v = panel->GetVScrollBar();
  panel->SetScrollPosition(ZqPoint(h->GetMaximum() / 2, v->GetMaximum() / 2), 0);
  // Read after the scroll, because the thumb's place follows the position. The mouse move then
  // aims at its middle.
  const ZqRect thumb = v->GetThumbRect();
  v->SetThumbColors(ZqColor(128, 128, 128), kZqGalleryHeading);
  v->OnMouseMove(ZqPoint((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2), 0);
}

void Overscrolled(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(280, 12), 260, "Bars past their ends");
  ZqImageDB* art = ZqImageDB::Instance();
  auto* past = new ZqScrollWidget(0, ZqRect::FromSize(280, 36, 16, 180), true, ZqColor(128, 128, 128),
                                  ZqColor(0, 0, 0), false, false, -1);
  backdrop->AddChild(past, false);
  // With a view of 100 over a content of 400 the last position is 300, so 340 stands 40 past the
  // end.
  past->SetMetrics(100, 400, 1, 100, 340);
  auto* before = new ZqScrollWidget(0, ZqRect::FromSize(306, 36, 16, 180), true, ZqColor(128, 128, 128),
                                    ZqColor(0, 0, 0), false, false, -1);
  backdrop->AddChild(before, false);
  // The same bar 30 before its start.
  before->SetMetrics(100, 400, 1, 100, -30);
  auto* across = new ZqScrollWidget(0, ZqRect::FromSize(332, 36, 208, 16), false, kZqGalleryHeading,
                                    kZqGalleryCell, false, false, -1);
  backdrop->AddChild(across, false);
  across->SetArrowButtonSize(16);
  across->SetBorderWidth(0, false);
  across->SetArrowImages(art->GetImage(kArrowArt[2]), art->GetImage(kArrowArt[3]));
  // Here the last position is 300 - 100 = 200, so 220 is 20 past it.
  across->SetMetrics(100, 300, 1, 100, 220);
  auto* plain = new ZqScrollWidget(0, ZqRect::FromSize(332, 62, 208, 16), false, ZqColor(128, 128, 128),
                                   ZqColor(0, 0, 0), false, false, -1);
  backdrop->AddChild(plain, false);
  // A quarter of the way along the 200, the one bar here that is within its range.
  plain->SetMetrics(100, 300, 1, 100, 50);
}

void Panel(ZqWidget* backdrop) {
  ZqGalleryHeading(backdrop, ZqPoint(332, 96), 220, "Scrollable panel");
  auto* panel = new ZqScrollablePanelWidget(0, ZqRect::FromSize(332, 120, 208, 96), ZqPoint(184, 300));
  backdrop->AddChild(panel, false);
  panel->GetContent()->SetFillColor(ZqColor(26, 28, 32), false);
  Cells(panel->GetContent(), 3, 7);
  panel->UpdateScrollBars(false);
  // Rows start at 4, 44 and 84, so as pixels 90 cuts 6 off the top of the third row.
  panel->GetVBar()->SetValue(90, kZqNotifyProgramValueChange, false);
}

void BuildScrollScene(ZqRootWidget* root) {
  ZqPanelWidget* backdrop = ZqGalleryBackdrop(root);
  Wrapped(backdrop);
  Overscrolled(backdrop);
  Panel(backdrop);
}

}  // namespace

ZQ_GALLERY_SCENE("scroll", 560, 232, BuildScrollScene);
