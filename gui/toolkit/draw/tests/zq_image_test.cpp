#include "gui/toolkit/draw/zq_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/toolkit/draw/premultiply.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/tests/graphics_fixture.h"

namespace {

std::vector<uint32_t> Ramp(uint32_t width, uint32_t height) {
  std::vector<uint32_t> p(width * height);
  for (uint32_t i = 0; i < p.size(); ++i) {
    const uint32_t a = (i * 37) & 0xFF;
    p[i] = (a << 24) | ((i * 11 & 0xFF) << 16) | ((i * 5 & 0xFF) << 8) | (i * 3 & 0xFF);
  }
  return p;
}

struct ImageDeleter {
  void operator()(ZqImage* image) const {
    if (image) image->Release();
  }
};
using ImagePtr = std::unique_ptr<ZqImage, ImageDeleter>;

TEST(ZqImageStopped, BothConstructorsAreNullBeforeStartUp) {
  ASSERT_FALSE(ZqGraphicsRunning());
  const std::vector<uint8_t> png = ZqEncodePng(Ramp(4, 4), 4, 4);
  EXPECT_EQ(ZqImage::CreateFromMemory(png.data(), png.size(), 1, 1), nullptr);
  EXPECT_EQ(ZqImage::CreateFromPixels(Ramp(4, 4), {4, 4}), nullptr);
}

class ZqImages : public ZqGraphicsTest {};

TEST_F(ZqImages, DecodedPixelsAreTheStraightOnesEncoded) {
  const std::vector<uint32_t> pixels = Ramp(13, 7);
  const std::vector<uint8_t> png = ZqEncodePng(pixels, 13, 7);
  ImagePtr image(ZqImage::CreateFromMemory(png.data(), png.size(), 0, 0));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->PixelSize(), ZqPoint(13, 7));
  EXPECT_TRUE(image->HasAlpha());
  EXPECT_EQ(image->Rows(), 1u);
  EXPECT_EQ(image->Columns(), 1u);
  EXPECT_EQ(image->RefCount(), 1);
  EXPECT_EQ(image->Id(), 0u);
  EXPECT_FALSE(image->IsHiRes());
  std::vector<uint32_t> expected = pixels;
  for (uint32_t& p : expected) {
    if ((p >> 24) == 0) p = 0;  // the encoder keeps no colour under zero alpha
  }
  std::vector<uint32_t> got = image->Pixels();
  for (uint32_t& p : got) {
    if ((p >> 24) == 0) p = 0;
  }
  EXPECT_EQ(got, expected);
}

TEST_F(ZqImages, SurfaceHoldsThePremultipliedPixels) {
  const std::vector<uint32_t> pixels = {0x80FF0000, 0xFF00FF00, 0x00123456, 0x40808080};
  ImagePtr image(ZqImage::CreateFromPixels(pixels, {2, 2}));
  ASSERT_TRUE(image);
  cairo_surface_t* s = image->Surface();
  ASSERT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      const uint32_t word = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
      EXPECT_EQ(word, ZqPremultiply(pixels[y * 2 + x])) << x << "," << y;
    }
  }
  EXPECT_EQ(ZqPremultiply(0x80FF0000), 0x80800000u);
  EXPECT_EQ(ZqUnpremultiply(0x80800000), 0x80FF0000u);
}

// Every channel under every alpha: c * a / 255 rounded to nearest, the
// opaque and clear words included.
TEST(ZqPremultiplyRounding, EveryChannelUnderEveryAlpha) {
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t want = (c * a * 2 + 255) / 510;
      const uint32_t word = (a << 24) | (c << 16) | ((255 - c) << 8) | (c ^ 0x5A);
      const uint32_t got = ZqPremultiply(word);
      ASSERT_EQ(got >> 24, a);
      ASSERT_EQ((got >> 16) & 0xFF, want) << "c " << c << " a " << a;
      ASSERT_EQ((got >> 8) & 0xFF, ((255 - c) * a * 2 + 255) / 510) << "c " << c << " a " << a;
      ASSERT_EQ(got & 0xFF, ((c ^ 0x5A) * a * 2 + 255) / 510) << "c " << c << " a " << a;
    }
  }
}

TEST_F(ZqImages, SurfaceOfAnOpaquePictureHoldsItsWords) {
  std::vector<uint32_t> pixels = Ramp(7, 3);
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  const std::vector<uint8_t> png = ZqEncodePng(pixels, 7, 3, false);
  ImagePtr image(ZqImage::CreateFromMemory(png.data(), png.size(), 1, 1));
  ASSERT_TRUE(image);
  ASSERT_FALSE(image->HasAlpha());
  cairo_surface_t* s = image->Surface();
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(reinterpret_cast<const uint32_t*>(data + y * stride)[x], pixels[y * 7 + x]) << x << "," << y;
    }
  }
}

TEST_F(ZqImages, OpaquePngHasNoAlpha) {
  const std::vector<uint8_t> png = ZqEncodePng(Ramp(5, 5), 5, 5, false);
  ImagePtr image(ZqImage::CreateFromMemory(png.data(), png.size(), 1, 1));
  ASSERT_TRUE(image);
  EXPECT_FALSE(image->HasAlpha());
  EXPECT_TRUE(image->IsOpaque());
  for (uint32_t p : image->Pixels()) EXPECT_EQ(p >> 24, 0xFFu);
}

TEST_F(ZqImages, PixelsHaveAlphaWhenAnyIsNotOpaque) {
  ImagePtr opaque(ZqImage::CreateFromPixels({0xFF000000, 0xFFFFFFFF}, {2, 1}));
  ImagePtr one(ZqImage::CreateFromPixels({0xFF000000, 0xFEFFFFFF}, {2, 1}));
  ASSERT_TRUE(opaque && one);
  EXPECT_FALSE(opaque->HasAlpha());
  EXPECT_TRUE(one->HasAlpha());
  EXPECT_EQ(ZqImage::CreateFromPixels({1, 2, 3}, {2, 2}), nullptr);
  EXPECT_EQ(ZqImage::CreateFromPixels({}, {0, 0}), nullptr);
}

TEST_F(ZqImages, FrameGridAndHiResSizes) {
  const std::vector<uint8_t> png = ZqEncodePng(Ramp(100, 40), 100, 40);
  ImagePtr image(ZqImage::CreateFromMemory(png.data(), png.size(), 2, 5));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->FrameSize(), ZqPoint(20, 20));
  EXPECT_EQ(image->FrameCount(), 10u);
  image->SetHiRes(true);
  EXPECT_EQ(image->Size(), ZqPoint(50, 20));
  EXPECT_EQ(image->PixelSize(), ZqPoint(100, 40));
  EXPECT_EQ(image->FrameSize(), ZqPoint(10, 10));
}

TEST_F(ZqImages, ReferencesKeepTheImage) {
  ZqImage* image = ZqImage::CreateFromPixels({0xFF000000}, {1, 1});
  ASSERT_TRUE(image);
  image->AddRef();
  EXPECT_EQ(image->RefCount(), 2);
  image->Release();
  EXPECT_EQ(image->RefCount(), 1);
  image->Release();  // freed: LeakSanitizer would report otherwise
}

struct BadPngCase {
  const char* name;
  std::vector<uint8_t> bytes;
};

class ZqImagesRefused : public ZqGraphicsTest, public ::testing::WithParamInterface<BadPngCase> {};

TEST_P(ZqImagesRefused, DecodesToNull) {
  const std::vector<uint8_t>& b = GetParam().bytes;
  EXPECT_EQ(ZqImage::CreateFromMemory(b.data(), b.size(), 1, 1), nullptr);
}

std::vector<uint8_t> Truncated() {
  std::vector<uint8_t> png = ZqEncodePng(Ramp(32, 32), 32, 32);
  png.resize(png.size() / 2);
  return png;
}

INSTANTIATE_TEST_SUITE_P(Cases, ZqImagesRefused,
                         ::testing::Values(BadPngCase{"OneByte", {0x89}}, BadPngCase{"Empty", {}},
                                           BadPngCase{"Text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
                                           BadPngCase{"Truncated", Truncated()},
                                           BadPngCase{"Huge", ZqPngHeaderOnly(20000, 20000)},
                                           BadPngCase{"TooWide", ZqPngHeaderOnly(16385, 1)},
                                           BadPngCase{"TooManyPixels", ZqPngHeaderOnly(16384, 4097)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
