/*
 * Checks how a Cairo draw context keeps its state: origin, pixel offset, clips, antialiasing, font
 * and open path. The tests change that state, mostly fill rectangles through it and read pixels
 * back, so state that is reported correctly but drawn wrongly still fails. Pushes save state and
 * PopState restores it, while Detach and Reset unwind whatever is left pushed. Rectangles are
 * given as left, top, right, bottom, with right and bottom exclusive.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "gui/toolkit/draw/draw_options.h"
#include "gui/toolkit/draw/tests/draw_fixture.h"

namespace {

class DrawState : public ZqDrawTest {};

TEST_F(DrawState, DetachedContextIgnoresDrawingButKeepsItsPath) {
  // Without a target, fills and pushes are dropped and text measures 0. The path is tracked all
  // the same: BeginPath opens it and StrokePath ends it.
  ZqDrawContextCairo dc;
  EXPECT_EQ(dc.GetNativeContext(), nullptr);
  dc.FillRect({0, 0, 10, 10}, kWhite);
  dc.PushClipRect({0, 0, 5, 5});
  EXPECT_EQ(dc.RecordedStates(), 0);
  dc.SetFont(ZqFont("Arial"), 12);
  EXPECT_EQ(dc.MeasureText("Gain", 4), 0);
  EXPECT_EQ(dc.GetFontAscent(), 0.0f);
  dc.BeginPath({1, 1});
  EXPECT_TRUE(dc.PathOpen());
  dc.StrokePath(kWhite, 1, true);
  EXPECT_FALSE(dc.PathOpen());
}

TEST_F(DrawState, AttachGivesTheOwnersStateBackAtDetach) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, 3, 4);
  ZqCairoGraphics graphics{cr};
  ZqDrawContextCairo dc;
  dc.Attach(&graphics);
  EXPECT_EQ(dc.GetNativeContext(), &graphics);
  dc.SetOrigin({5, 5});
  dc.PushClipRect({0, 0, 2, 2});
  // Both clips still hold during the fill, so it inks the single pixel (5, 5); with the owner's
  // translation added it would be (8, 9). Detach has to undo both pushes itself, or the clip
  // extents checked below would not be 20 wide.
  dc.PushClipRect({0, 0, 1, 1});  // left pushed on purpose
  dc.FillRect({0, 0, 20, 20}, kWhite);
  dc.Detach();
  EXPECT_EQ(dc.GetNativeContext(), nullptr);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  EXPECT_EQ(m.x0, 3);
  EXPECT_EQ(m.y0, 4);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  EXPECT_EQ(x2 - x1, 20);
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  // Drawing after the detach changes nothing.
  cairo_surface_flush(surface);
  // The index counts 32-bit words, 20 to a row. Pixel (19, 19) lies outside the clips above but
  // inside the red fill, so a fill that still reached the surface would change it.
  const uint32_t before = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface))[19 * 20 + 19];
  dc.FillRect({0, 0, 20, 20}, kRed);
  EXPECT_EQ(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface))[19 * 20 + 19], before);
  // Attaching starts from no transform: the owner's translation is not
  // added to the origin.
  EXPECT_EQ(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface))[5 * 20 + 5], 0xFFFFFFFFu);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

TEST_F(DrawState, PixelOffsetIsClampedToOnePixel) {
  // Each axis is clamped by itself: 3 becomes 1 and -7 becomes -1. NaN has no order, so it needs a
  // result of its own, which is 0.
  dc_->SetPixelOffset(3, -7);
  EXPECT_EQ(dc_->PixelOffsetX(), 1.0f);
  EXPECT_EQ(dc_->PixelOffsetY(), -1.0f);
  dc_->SetPixelOffset(0.25f, NAN);
  EXPECT_EQ(dc_->PixelOffsetX(), 0.25f);
  EXPECT_EQ(dc_->PixelOffsetY(), 0.0f);
}

TEST_F(DrawState, PushesBeyond1024AreNotRecordedAndPopsUnwindTheRest) {
  // Indexes 0 to 1023 fill the record; the push at 1024 clips without a saved state of its own.
  // The 1024 pops must still lift that clip and the one-pixel clip below, or the last fill would
  // not cover the surface.
  for (int i = 0; i < 1025; ++i) dc_->PushClipRect({0, 0, kWidth - i % 2, kHeight});
  EXPECT_EQ(dc_->RecordedStates(), 1024);
  dc_->PushClipRect({0, 0, 1, 1});  // not recorded, yet it clips
  dc_->FillRect({0, 0, kWidth, kHeight}, kWhite);
  EXPECT_EQ(Inked(), 1u);
  for (int i = 0; i < 1024; ++i) dc_->PopState();
  EXPECT_EQ(dc_->RecordedStates(), 0);
  dc_->PopState();  // nothing left: nothing happens
  dc_->FillRect({0, 0, kWidth, kHeight}, kWhite);
  EXPECT_EQ(Inked(), static_cast<size_t>(kWidth * kHeight));
  EXPECT_EQ(dc_->GetNativeContext()->lastStatus, CAIRO_STATUS_SUCCESS);
}

TEST_F(DrawState, ResetUnwindsPushesTransformAndFont) {
  dc_->SetOrigin({10, 10});
  dc_->PushClipRect({0, 0, 1, 1});
  dc_->SetPixelOffset(0.5f, 0.5f);
  dc_->SetFont(ZqFont("Arial"), 12);
  dc_->BeginPath({0, 0});
  // A kept origin would put the fill below at (10, 10) instead of (0, 0).
  dc_->Reset();
  EXPECT_EQ(dc_->RecordedStates(), 0);
  EXPECT_EQ(dc_->GetOrigin(), ZqPoint(0, 0));
  EXPECT_EQ(dc_->PixelOffsetX(), 0.0f);
  EXPECT_FALSE(dc_->PathOpen());
  EXPECT_FALSE(dc_->Font().HasFace());
  dc_->FillRect({0, 0, 1, 1}, kWhite);
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(DrawState, OriginTranslatesAndResetTransformKeepsTheStoredOrigin) {
  dc_->SetOrigin({4, 3});
  dc_->Translate({2, 2});
  EXPECT_EQ(dc_->GetOrigin(), ZqPoint(6, 5));
  dc_->FillRect({0, 0, 1, 1}, kWhite);
  EXPECT_EQ(Pixel(6, 5), 0xFFFFFFFFu);
  // From here the reported and the drawn origin differ: GetOrigin still gives (6, 5), yet the red
  // fill lands at (0, 0).
  dc_->ResetTransform();
  EXPECT_EQ(dc_->GetOrigin(), ZqPoint(6, 5));
  dc_->FillRect({0, 0, 1, 1}, kRed);
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
}

TEST_F(DrawState, ClipRectsAreAUnion) {
  const ZqRect rects[] = {{0, 0, 4, 4}, {2, 2, 6, 6}};
  dc_->PushClipRects(rects, 2);
  dc_->FillRect({0, 0, kWidth, kHeight}, kWhite);
  dc_->PopState();
  // The two 4 by 4 squares share a 2 by 2 corner, so the union is 28 pixels; an intersection would
  // leave 4.
  EXPECT_EQ(Inked(), 16u + 16u - 4u);
  dc_->PushClipRects(rects, 0);  // pushes nothing
  EXPECT_EQ(dc_->RecordedStates(), 0);
}

TEST_F(DrawState, ExcludedRectsAreRemovedEvenWhereTheyOverlap) {
  const ZqRect rects[] = {{0, 0, 4, 4}, {2, 2, 6, 6}};
  // Pixel (3, 3) lies in both rectangles. Cutting the holes by the even-odd rule would paint it
  // again, so it must stay empty.
  dc_->PushExcludeRects(rects, 2);
  dc_->FillRect({0, 0, kWidth, kHeight}, kWhite);
  dc_->PopState();
  EXPECT_EQ(Inked(), static_cast<size_t>(kWidth * kHeight - 28));
  EXPECT_EQ(Pixel(3, 3), 0u);
  EXPECT_EQ(Pixel(6, 6), 0xFFFFFFFFu);
}

TEST_F(DrawState, ClipsAreNeverAntialiased) {
  dc_->SetPixelOffset(0.5f, 0.5f);
  dc_->PushClipRect({2, 2, 10, 10});
  // The half-pixel offset was meant for the clip's edges. It goes back to 0 so that the fill's own
  // edges cannot add partial alpha.
  dc_->SetPixelOffset(0, 0);
  dc_->FillRect({0, 0, kWidth, kHeight}, kWhite);
  for (uint32_t p : Pixels()) EXPECT_TRUE((p >> 24) == 0 || (p >> 24) == 255);
}

TEST_F(DrawState, ClipPathClipsToThePath) {
  dc_->BeginPath({2, 2});
  dc_->LineTo({20, 2});
  dc_->LineTo({20, 20});
  dc_->LineTo({2, 20});
  // The path has three drawn sides and no line back to (2, 2); clipping closes it as filling
  // would, and uses it up.
  dc_->PushClipPath();
  EXPECT_FALSE(dc_->PathOpen());
  dc_->FillRect({0, 0, kWidth, kHeight}, kWhite);
  dc_->PopState();
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(30, 10), 0u);
  EXPECT_EQ(Pixel(1, 1), 0u);
}

TEST_F(DrawState, AntialiasDefaultFollowsTheToolkitOption) {
  ZqSetAntialiasOffByDefault(true);
  dc_->ResetAntialias();
  EXPECT_FALSE(dc_->Antialias());
  // The option lives outside the context, so the test ends with it on false, the value that leaves
  // antialiasing on.
  ZqSetAntialiasOffByDefault(false);
  dc_->ResetAntialias();
  EXPECT_TRUE(dc_->Antialias());
}

TEST_F(DrawState, AntialiasIsPartOfTheSavedState) {
  dc_->PushClipRect({0, 0, kWidth, kHeight});
  dc_->SetAntialias(false);
  dc_->PopState();
  EXPECT_TRUE(dc_->Antialias());
}

TEST_F(DrawState, HugeCoordinatesAreHeldWithinCairosRange) {
  // Cairo holds path coordinates in 24.8 fixed point, which reaches about 8.4 million either way,
  // far less than these values.
  dc_->FillRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, kWhite);
  dc_->DrawLine({INT32_MIN, 5}, {INT32_MAX, 5}, kRed, 1);
  dc_->FillEllipse({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, kBlue);
  EXPECT_EQ(dc_->GetNativeContext()->lastStatus, CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(Pixel(0, 0) >> 24, 0xFFu);
}

// A plain TEST, because the fixture would already have started the runtime before the first
// Create. The start and the shut-down are therefore paired by hand.
TEST(DrawStateStopped, NoMemoryContextBeforeStartUpOrForBadSizes) {
  EXPECT_EQ(ZqMemoryDrawContextCairo::Create({10, 10}), nullptr);
  ZqUseTestFonts();
  ASSERT_TRUE(ZqGraphicsStartup());
  EXPECT_EQ(ZqMemoryDrawContextCairo::Create({0, 10}), nullptr);
  EXPECT_EQ(ZqMemoryDrawContextCairo::Create({10, -1}), nullptr);
  EXPECT_EQ(ZqMemoryDrawContextCairo::Create({16385, 1}), nullptr);
  // 16384 is the longest side accepted; 16385 above is refused.
  EXPECT_NE(ZqMemoryDrawContextCairo::Create({16384, 1}), nullptr);
  ZqGraphicsShutdown();
}

}  // namespace
