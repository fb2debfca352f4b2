/*
 * Times one knob strip decoded three ways, into a finished image, to bare pixels and through
 * libpng, and then repeat lookups in the image database. The strip is encoded before each timed
 * loop, so building it is not counted. The lookup benchmark writes its own bundle to a temporary
 * folder and shuts the database down when its loop ends.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/gui_draw/bench_runtime.h"
#include "bench/gui_draw/knob_strip.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/png_decode.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"

namespace {

void DecodeKnobStrip(benchmark::State& state) {
  ZqBenchStartGraphics();
  const std::vector<uint8_t> png = ZqBenchKnobStrip();
  for (auto _ : state) {
    ZqImage* image = ZqImage::CreateFromMemory(png.data(), png.size(), 64, 1);
    benchmark::DoNotOptimize(image);
    // Released inside the loop, so the measured time covers giving the image up as well as
    // creating it.
    if (image) image->Release();
  }
  state.SetLabel(std::to_string(png.size()) + " bytes");
}
BENCHMARK(DecodeKnobStrip)->Unit(benchmark::kMillisecond);

// The decoding's share of the above: the rest is the premultiplied surface.
void DecodeKnobStripPixelsOnly(benchmark::State& state) {
  const std::vector<uint8_t> png = ZqBenchKnobStrip();
  for (auto _ : state) {
    ZqDecodedPng decoded;
    benchmark::DoNotOptimize(ZqDecodePng(png.data(), png.size(), &decoded));
  }
}
BENCHMARK(DecodeKnobStripPixelsOnly)->Unit(benchmark::kMillisecond);

// The same strip through libpng, which the plain decoder replaces for it.
void DecodeKnobStripWithLibpng(benchmark::State& state) {
  const std::vector<uint8_t> png = ZqBenchKnobStrip();
  for (auto _ : state) {
    ZqDecodedPng decoded;
    benchmark::DoNotOptimize(ZqDecodePngWithLibpng(png.data(), png.size(), &decoded));
  }
}
BENCHMARK(DecodeKnobStripWithLibpng)->Unit(benchmark::kMillisecond);

void CachedGetImage(benchmark::State& state) {
  ZqBenchStartGraphics();
  ZqTempFolder folder;
  std::vector<ZqTestBundleEntry> entries;
  // Each picture is a single opaque pixel whose colour carries its id, so no two are alike: id 300
  // gives 0xFF00012C.
  for (uint32_t id = 1; id <= 300; ++id) entries.push_back({id, ZqEncodePng({0xFF000000u | id}, 1, 1)});
  const std::string path = folder.File("bench.imb");
  ZqWriteFile(path, ZqBuildBundle(entries));
  ZqImageDB* db = ZqImageDB::Instance();
  db->AddBundle(path.c_str());
  // Asks for every id once before timing, so the loop measures repeat lookups only.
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
