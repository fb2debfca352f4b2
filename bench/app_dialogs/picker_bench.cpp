// A picker opened on a folder of 10,000 files: listing, sorting and filling
// its list, then closed; and the listing alone.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/dialogs/rw_dialog.h"
#include "app/dialogs/rw_folder_listing.h"
#include "app/dialogs/dialog_window.h"
#include "gui/toolkit/port/zq_toolkit.h"

namespace {

constexpr int kFiles = 10000;

struct Folder {
  Folder() {
    char pattern[] = "/tmp/iw_picker_bench_XXXXXX";
    if (!mkdtemp(pattern)) std::exit(1);
    path = pattern;
    for (int i = 0; i < kFiles; ++i) {
      char name[64];
      // 7919 shares no factor with 10,000, so the numbers 0 to 9999 each come up once but out of
      // order: i = 1 gives 7919, i = 2 gives 5838. Every third file, from i = 0, ends in .IWV, and
      // the names stay unique.
      std::snprintf(name, sizeof name, "/Preset %05d%s", (i * 7919) % kFiles, i % 3 ? ".vorn" : ".IWV");
      std::ofstream(path + name) << i;
    }
    for (int i = 0; i < 20; ++i) std::filesystem::create_directory(path + "/Folder " + std::to_string(i));
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

// Made on first use and shared by both benchmarks, then removed at program exit. Both call it
// before their loops, so writing the files is not timed.
Folder& TheFolder() {
  static Folder folder;
  return folder;
}

void BM_PickerOpensOnTenThousandFiles(benchmark::State& state) {
  const std::string& folder = TheFolder().path;
  ZqToolkitInit(0);
  QvDlgSetHeadlessWithoutOwner(true);
  RwDialog::Startup(0, nullptr, nullptr);
  RwDialog::FileDlgParams params;
  // The pointer stays valid through the loop, as the string belongs to the static folder.
  params.initialFolder = folder.c_str();
  params.filter = "Presets|*.vorn;*.IWV||";
  for (auto _ : state) {
    RwDialog::RunFileDialog(&params, 1, nullptr);
    RwDialog::CloseFileDialog(nullptr, nullptr, nullptr);
    QvDlgCollectDestroyed();
  }
  RwDialog::Shutdown();
  ZqToolkitShutdown();
}
BENCHMARK(BM_PickerOpensOnTenThousandFiles)->Unit(benchmark::kMillisecond);

void BM_ListingTenThousandFiles(benchmark::State& state) {
  const std::string& folder = TheFolder().path;
  // The same two patterns as the picker's filter; DoNotOptimize keeps the unused result from being
  // optimised away.
  for (auto _ : state) benchmark::DoNotOptimize(RwListFolder(folder, {"*.vorn", "*.IWV"}, false));
}
BENCHMARK(BM_ListingTenThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace
