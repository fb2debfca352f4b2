// The preset browser filling its tree from a scanned library of 2,000
// presets (100 of them store presets, whose headers are read), and one
// refresh of the tuner popup from the status record.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/product/qv_product_events.h"
#include "foundation/qv_buffer.h"
#include "plugin/core/assets/asset_container.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "ui/testing/k47_rig_librarian_host.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/presets/k47_preset_view_controller.h"
#include "ui/views/tuner/k47_popup_tuner_view_controller.h"
#include "ui/views/tuner/k47_tuner_reading.h"

namespace {

namespace fs = std::filesystem;

// A premium store preset as the processor writes one: a preset image's
// worth of bytes (11,530), its first part varied, deflated and encoded.
std::string StorePresetText() {
  QvBuffer image;
  uint8_t bytes[11530] = {};
  uint32_t x = 95;
  for (int i = 0; i < 3000; ++i) {
    x = x * 1103515245u + 12345u;
    bytes[i] = static_cast<uint8_t>(x >> 24);
  }
  image.Append(bytes, sizeof bytes);
  QvVariant meta;
  meta.MakeDictionary();
  meta.Member("pbn") = QvVariant(uint32_t{64001});
  meta.Member("premium") = QvVariant(uint32_t{1});
  meta.Member("original") = QvVariant(uint32_t{0});
  QvBuffer out;
  QvAssetContainer::Write(QvString("Ironwake:Vorn"), 1, meta, image, true, out);
  return std::string(reinterpret_cast<const char*>(out.GetBlock()), out.GetLength());
}

// 20 folders of 100 presets, the first five of each a premium store preset.
void WriteLibrary(const fs::path& root) {
  const std::string store = StorePresetText();
  for (int f = 0; f < 20; ++f) {
    const fs::path folder = root / (f < 10 ? "factory" : "user") / ("Folder " + std::to_string(f));
    fs::create_directories(folder);
    for (int p = 0; p < 100; ++p) {
      const bool market = p < 5;
      std::ofstream(folder / ("Preset " + std::to_string(p) + (market ? ".iwv" : ".vorn")))
          << (market ? store : "x");
    }
  }
}

void BM_FillPresetTree2000(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / "iw-preset-bench";
  std::unique_ptr<K47RigLibrarianHost> host;
  std::unique_ptr<QvVarnholtLibrarianWorker> librarian;
  {
    K47ViewRig rig;
    if (!rig.IsReady()) {
      state.SkipWithError("no rig");
      return;
    }
    fs::remove_all(root);
    WriteLibrary(root);
    host = std::make_unique<K47RigLibrarianHost>(rig, (root / "factory").string(), (root / "user").string());
    librarian =
        std::make_unique<QvVarnholtLibrarianWorker>(host.get(), QvLibrarianExtensions{".vorn", ".iwv"});
    auto* controller = new K47PresetViewController(&rig.App(), librarian.get());
    rig.SetRootController(controller);
    // The librarian's thread may be slow on a loaded machine.
    for (int i = 0; i < 20000 && rig.EventsOf(kQvEventLibraryFinished).empty(); ++i) {
      rig.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (controller->GetItemCount() != 2020) {
      state.SkipWithError("the library was not scanned");
    } else {
      for (auto _ : state) {
        controller->GetTree()->RemoveAllItems(0);
        controller->FillPresetTree();
        benchmark::DoNotOptimize(controller->GetItemCount());
      }
    }
    host->Detach();
  }
  librarian.reset();
  fs::remove_all(root);
}
BENCHMARK(BM_FillPresetTree2000)->Unit(benchmark::kMillisecond);

void BM_TunerRefresh(benchmark::State& state) {
  K47ViewRig rig;
  if (!rig.IsReady()) {
    state.SkipWithError("no rig");
    return;
  }
  K47PopupTunerViewController popup(&rig.App());
  const ZqRect frame = popup.GetWidget()->GetBounds();
  popup.Show(ZqRect::FromSize(40, 40, frame.Width(), frame.Height()));
  uint8_t* b = rig.Bridge().Status().bytes;
  QvByteOrder::StoreU32LE(b + kK47StatusTunerNote, 69);
  int32_t deviation = -300;
  for (auto _ : state) {
    // A reading that moves, so that every widget changes each time.
    deviation = deviation >= 300 ? -300 : deviation + 7;
    QvByteOrder::StoreU32LE(b + kK47StatusTunerDeviation, static_cast<uint32_t>(deviation));
    rig.App().RefreshRealTimeStatus();
    popup.Refresh();
  }
  popup.Dismiss();
}
BENCHMARK(BM_TunerRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
