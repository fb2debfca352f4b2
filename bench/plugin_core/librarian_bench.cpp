/*
 * Times a librarian worker's folder scan from request to finished tree, and its handing out of
 * results when the loop asks for no scan. Both benchmarks give the worker a stub host whose
 * factory and user preset folders are one temporary folder. The scan benchmark fills that folder
 * with a generated library before its timed loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/tests/temp_folder.h"
#include "plugin/core/librarian/librarian_host.h"
#include "plugin/core/librarian/librarian_worker.h"

namespace {

class QuietHost : public IQvLibrarianHost {
 public:
  explicit QuietHost(const std::string& folder) : folder_(folder.c_str()) {}
  bool PostUIEvent(int32_t, const QvVariant&) override { return true; }
  QvString GetFactoryPresetFolder() override { return folder_; }
  QvString GetUserPresetFolder() override { return folder_; }
  int32_t LoadPreset(const QvString&) override { return 0; }
  int32_t GetPresetInfo(QvString&, QvString&, int32_t&) override { return 0; }
  int32_t SavePreset(const QvString&, const QvString&, int32_t) override { return 0; }

 private:
  QvString folder_;
};

// 2,000 impulse responses in 50 folders (one of them the top), with a
// catalog in every tenth folder and some files of other kinds beside them.
void MakeLibrary(const TempFolder& temp) {
  for (int folder = 0; folder < 50; ++folder) {
    const std::string sub = folder == 0 ? "" : "Folder " + std::to_string(folder) + "/";
    if (!sub.empty()) temp.MakeFolder(sub);
    std::string catalog = "{";
    for (int file = 0; file < 40; ++file) {
      // 7 shares no factor with 40, so each number from 0 to 39 comes up once, but out of order:
      // 0, 7, 14, 21.
      const std::string name = (file % 2 ? "Cab " : "cab ") + std::to_string((file * 7) % 40) + ".wav";
      temp.WriteText(sub + name, "");
      // Folders 0, 10, 20, 30 and 40 each catalog 10 of their 40 files, with values falling from
      // 40 to 4. The size check leaves out the comma before the first entry.
      if (folder % 10 == 0 && file % 4 == 0)
        catalog +=
            std::string(catalog.size() > 1 ? "," : "") + "\"" + name + "\": " + std::to_string(40 - file);
    }
    temp.WriteText(sub + "notes.txt", "");
    if (folder % 10 == 0) temp.WriteText(sub + "catalog.json", catalog + "}");
  }
}

void IRFolderScan(benchmark::State& state) {
  TempFolder temp;
  MakeLibrary(temp);
  QuietHost host(temp.Path());
  // Declared after the host and the folder, so it is destroyed before both; it holds a pointer to
  // the host.
  QvVarnholtLibrarianWorker worker(&host, QvLibrarianExtensions{".vorn", ".iwv"});
  const QvString folder(temp.Path().c_str());
  for (auto _ : state) {
    worker.ScanFolder(folder);
    FileNode* tree = worker.TakeIRScanResult();  // waits for the scan
    benchmark::DoNotOptimize(tree);
    worker.ReleaseIRScanResult();
  }
}
BENCHMARK(IRFolderScan)->Unit(benchmark::kMillisecond);

void TakeScanResultsWithNothingNew(benchmark::State& state) {
  TempFolder temp;
  QuietHost host(temp.Path());
  QvVarnholtLibrarianWorker worker(&host, QvLibrarianExtensions{".vorn", ".iwv"});
  QvArray<FileNode*> trees;
  for (auto _ : state) {
    worker.ReleaseScanResults();
    worker.TakeScanResults(trees);
    benchmark::DoNotOptimize(trees[0]);
  }
}
BENCHMARK(TakeScanResultsWithNothingNew);

}  // namespace
