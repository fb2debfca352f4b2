// The IR picker's tree filled on the UI thread from a scan of 2,000 files in
// 100 folders, 200 of them impulse-response assets whose headers are read
// for the premium icon.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/product/qv_product_events.h"
#include "foundation/qv_buffer.h"
#include "plugin/core/assets/asset_container.h"
#include "plugin/core/librarian/librarian_host.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/mixer/k47_cab_mixer_channel_view_controller.h"
#include "ui/views/mixer/k47_ir_select_view_controller.h"
#include "ui/views/mixer/k47_mixer_view_controller.h"

namespace {

namespace fs = std::filesystem;

// Times emptying and refilling the impulse-response picker's tree from a library that a background
// librarian has scanned. FillFolder writes the files, the root goes into a preference, and only
// then is the librarian created. BenchHost passes the librarian's events to the rig's app, and the
// rig is stepped until a scan time appears. The picker is then reached through the mixer's first
// strip, and its item count is checked before timing starts.
class BenchHost : public IQvLibrarianHost {
 public:
  // Only a reference is kept, so the rig must outlive the host; the benchmark declares the rig
  // first for that reason.
  explicit BenchHost(K47ViewRig& rig) : rig_(rig) {}
  bool PostUIEvent(int32_t code, const QvVariant& payload) override {
    return rig_.App().PostUIEvent(QvUIEvent(static_cast<uint32_t>(code), payload));
  }
  // The preset half of the interface is stubbed with empty folders and zero results, as the
  // benchmark works with impulse responses only.
  QvString GetFactoryPresetFolder() override { return QvString(); }
  QvString GetUserPresetFolder() override { return QvString(); }
  int32_t LoadPreset(const QvString&) override { return 0; }
  int32_t GetPresetInfo(QvString&, QvString&, int32_t&) override { return 0; }
  int32_t SavePreset(const QvString&, const QvString&, int32_t) override { return 0; }

 private:
  K47ViewRig& rig_;
};

// 100 folders of 18 WAV names and 2 assets (a 2,048-sample stereo IR's
// size), half of the assets premium.
void FillFolder(const std::string& root) {
  // 2,048 samples by 2 channels by 4 bytes are 16,384 bytes, plus 44 more, all set to 7.
  std::vector<uint8_t> payload(16 * 1024 + 44, 7);
  QvBuffer premium;
  QvBuffer plain;
  // Both assets are built once, plain for p = 0 and premium for p = 1, then written unchanged into
  // each folder.
  for (int p = 0; p < 2; ++p) {
    QvVariant meta;
    meta.MakeDictionary();
    meta.Member("pbn") = QvVariant(uint32_t{p ? 64000u : 0u});
    meta.Member("premium") = QvVariant(uint32_t{p ? 1u : 0u});
    QvAssetContainer::WriteImpulseResponse(payload.data(), payload.size(), meta, 1, p ? premium : plain);
  }
  for (int f = 0; f < 100; ++f) {
    const std::string folder = root + "/folder " + std::to_string(f);
    // An ofstream does not create missing directories, so the folder has to exist before the
    // writes.
    fs::create_directories(folder);
    for (int i = 0; i < 18; ++i) std::ofstream(folder + "/ir " + std::to_string(i) + ".wav") << "x";
    for (int a = 0; a < 2; ++a) {
      const QvBuffer& asset = a ? premium : plain;
      std::ofstream(folder + "/asset " + std::to_string(a) + ".yir", std::ios::binary)
          .write(reinterpret_cast<const char*>(asset.GetBlock()),
                 static_cast<std::streamsize>(asset.GetLength()));
    }
  }
}

void BM_BuildIRTreeFromScan(benchmark::State& state) {
  K47ViewRig rig;
  if (!rig.IsReady()) {
    state.SkipWithError("rig not ready");
    return;
  }
  const std::string root = rig.Folders().Documents() + "/irs";
  FillFolder(root);
  rig.App().SetPreference(QvString("UserIRPath"), QvVariant::FromCString(root.c_str()));
  BenchHost host(rig);
  auto librarian = std::make_unique<QvVarnholtLibrarianWorker>(&host, QvLibrarianExtensions{".vorn"});
  ZqWidget* page = rig.LoadPanel("app-view-cabir-mixer.xml");
  auto* mixer = new K47MixerViewController(&rig.App(), page, librarian.get());
  rig.SetRootController(mixer);
  // Zero means that no scan has finished yet. The sleeps bound the wait at 4,000 times 5 ms, about
  // 20 seconds.
  for (int i = 0; i < 4000 && librarian->GetIRScanTime() == 0; ++i) {
    rig.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  mixer->ViewWillAppear();
  rig.Step();
  K47IRSelectViewController* picker = mixer->GetStrip(0)->GetIRPicker();
  // 2,000 files and their 100 folders make 2,100 items; another count means the scan was
  // incomplete and the timing would be meaningless.
  if (!picker || !picker->GetTree() || picker->GetItemCount() != 2100) {
    state.SkipWithError("the tree was not filled");
  } else {
    for (auto _ : state) {
      // Clearing is part of the measured time, and lets BuildTree start from an empty tree on each
      // pass.
      picker->GetTree()->RemoveAllItems(0);
      picker->BuildTree();
      benchmark::DoNotOptimize(picker->GetItemCount());
    }
    state.counters["items"] = picker->GetItemCount();
  }
  // The root controller is taken off before the page and the librarian go, since the mixer was
  // given pointers to both.
  rig.App().SetRootController(nullptr);
  delete page;
  librarian.reset();
}
BENCHMARK(BM_BuildIRTreeFromScan)->Unit(benchmark::kMillisecond);

}  // namespace
