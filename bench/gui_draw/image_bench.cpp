#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/gui_draw/bench_runtime.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/png_decode.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"

namespace {

// A knob film strip: 64 frames of 64 x 64, a shaded disc with a pointer at a
// different angle in each, on a transparent background.
std::vector<uint8_t> KnobStrip() {
  constexpr uint32_t kSide = 64;
  constexpr uint32_t kFrames = 64;
  std::vector<uint32_t> pixels(kSide * kSide * kFrames);
  for (uint32_t f = 0; f < kFrames; ++f) {
    const double angle = -2.4 + 4.8 * f / (kFrames - 1);
    for (uint32_t y = 0; y < kSide; ++y) {
      for (uint32_t x = 0; x < kSide; ++x) {
        const double dx = x - 31.5;
        const double dy = y - 31.5;
        const double r = std::sqrt(dx * dx + dy * dy);
        const double edge = std::clamp(28.0 - r, 0.0, 1.0);
        const double along = dx * std::sin(angle) - dy * std::cos(angle);
        const double across = std::abs(dx * std::cos(angle) + dy * std::sin(angle));
        const bool pointer = along > 8 && along < 26 && across < 2.0;
        const auto shade = static_cast<uint32_t>(90 + 60 * (1 - y / 64.0));
        const uint32_t c = pointer ? 0xF0 : shade;
        const auto a = static_cast<uint32_t>(edge * 255);
        pixels[(f * kSide + y) * kSide + x] = (a << 24) | (c << 16) | (c << 8) | (c + 10 > 255 ? 255 : c + 10);
      }
    }
  }
  return ZqEncodePng(pixels, kSide, kSide * kFrames);
}

void DecodeKnobStrip(benchmark::State& state) {
  ZqBenchStartGraphics();
  const std::vector<uint8_t> png = KnobStrip();
  for (auto _ : state) {
    ZqImage* image = ZqImage::CreateFromMemory(png.data(), png.size(), 64, 1);
    benchmark::DoNotOptimize(image);
    if (image) image->Release();
  }
  state.SetLabel(std::to_string(png.size()) + " bytes");
}
BENCHMARK(DecodeKnobStrip)->Unit(benchmark::kMillisecond);

// libpng's share of the above: the rest is the premultiplied surface.
void DecodeKnobStripPixelsOnly(benchmark::State& state) {
  const std::vector<uint8_t> png = KnobStrip();
  for (auto _ : state) {
    ZqDecodedPng decoded;
    benchmark::DoNotOptimize(ZqDecodePng(png.data(), png.size(), &decoded));
  }
}
BENCHMARK(DecodeKnobStripPixelsOnly)->Unit(benchmark::kMillisecond);

void CachedGetImage(benchmark::State& state) {
  ZqBenchStartGraphics();
  ZqTempFolder folder;
  std::vector<ZqTestBundleEntry> entries;
  for (uint32_t id = 1; id <= 300; ++id) entries.push_back({id, ZqEncodePng({0xFF000000u | id}, 1, 1)});
  const std::string path = folder.File("bench.imb");
  ZqWriteFile(path, ZqBuildBundle(entries));
  ZqImageDB* db = ZqImageDB::Instance();
  db->AddBundle(path.c_str());
  for (uint32_t id = 1; id <= 300; ++id) db->GetImage(id);
  uint32_t id = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(db->GetImage(id));
    id = id == 300 ? 1 : id + 1;
  }
  ZqImageDB::Shutdown();
}
BENCHMARK(CachedGetImage);

}  // namespace
