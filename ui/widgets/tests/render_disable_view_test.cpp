/*
 * Paints a small page in the four mixes of dimmed and enabled, and checks a pixel of the plain
 * fill, of the black veil, of the grey veil and of both together.
 */
#include "ui/widgets/k47_render_disable_view.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "ui/widgets/tests/draw_fixture.h"

namespace {

using RenderDisableViewTest = DrawTest;

// The caller owns the page. The two switches are independent, so neither may cancel the other.
K47RenderDisableView* Page(bool dimmed, bool enabled) {
  auto* page = new K47RenderDisableView(static_cast<int32_t>(ZqFourCC("vwpf")));
  page->SetBounds(ZqRect(0, 0, 20, 10), false);
  page->SetFillColor(ZqColor(200, 100, 40, 255), false);
  page->dimmed = dimmed;
  page->SetEnabled(enabled, false);
  return page;
}

TEST_F(RenderDisableViewTest, ADimmedPageIsVeiledInHalfBlack) {
  std::unique_ptr<K47RenderDisableView> page(Page(true, true));
  Paint(*page);
  ExpectNear(At(10, 5), {100, 50, 20, 255});
}

TEST_F(RenderDisableViewTest, AnUndimmedEnabledPageShowsItsFill) {
  std::unique_ptr<K47RenderDisableView> page(Page(false, true));
  Paint(*page);
  ExpectNear(At(0, 0), {200, 100, 40, 255});
}

TEST_F(RenderDisableViewTest, ADimmedDisabledPageShowsBothVeils) {
  std::unique_ptr<K47RenderDisableView> page(Page(true, false));
  Paint(*page);
  // Half black, then grey 0x80 at a quarter.
  const int r = (100 * 191 + 128 * 64 + 127) / 255;
  // The weights 191 and 64 add up to 255, and 127 rounds the division. It starts from the dimmed
  // colour: red is (19100 + 8192 + 127) / 255 = 107.
  const int g = (50 * 191 + 128 * 64 + 127) / 255;
  const int b = (20 * 191 + 128 * 64 + 127) / 255;
  ExpectNear(At(19, 9), {r, g, b, 255});
}

TEST_F(RenderDisableViewTest, ADisabledPageAloneShowsTheGreyVeil) {
  std::unique_ptr<K47RenderDisableView> page(Page(false, false));
  Paint(*page);
  // Here the grey goes over the full fill, so red comes to 182 instead of 107.
  ExpectNear(At(5, 5), {(200 * 191 + 128 * 64 + 127) / 255, (100 * 191 + 128 * 64 + 127) / 255,
                        (40 * 191 + 128 * 64 + 127) / 255, 255});
}

}  // namespace
