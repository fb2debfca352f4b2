// The librarian's probe: scans folders that a python check has made,
// through the worker as the editor drives it, and prints the trees.
#include <cstdio>
#include <string>

#include "foundation/qv_array.h"
#include "plugin/core/librarian/librarian_host.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "tools/probe/probe_main.h"

namespace {

// Serves scans only: it supplies the two folders, accepts and drops every event, and answers each
// preset call with -4.
class ProbeHost : public IQvLibrarianHost {
 public:
  ProbeHost(const char* factory, const char* user) : factory_(factory), user_(user) {}
  bool PostUIEvent(int32_t, const QvVariant&) override { return true; }
  QvString GetFactoryPresetFolder() override { return factory_; }
  QvString GetUserPresetFolder() override { return user_; }
  int32_t LoadPreset(const QvString&) override { return -4; }
  int32_t GetPresetInfo(QvString&, QvString&, int32_t&) override { return -4; }
  int32_t SavePreset(const QvString&, const QvString&, int32_t) override { return -4; }

 private:
  QvString factory_;
  QvString user_;
};

// One line an entry, depth first: "DEPTH d|f POSITION PATH", tab-separated.
void Print(const FileNode* node, int depth) {
  for (uint32_t i = 0; i < node->children.GetCount(); ++i) {
    const FileNode* child = node->children[i];
    std::printf("%d\t%c\t%u\t%s\n", depth, child->isFolder ? 'd' : 'f', child->catalogOrder,
                child->path.CStr());
    // Files take this call too; they have no children, so the loop ends at once.
    Print(child, depth + 1);
  }
}

// A missing tree prints "none", while an empty one prints its path with no entries after it, so
// the reader of the output can tell them apart.
void PrintRoot(const char* label, const FileNode* root) {
  if (root == nullptr) {
    std::printf("root %s none\n", label);
    return;
  }
  std::printf("root %s %s\n", label, root->path.CStr());
  Print(root, 0);
}

// ".vorn,.iwv" as the variant's preset endings.
QvArray<QvString> Endings(const char* list) {
  QvArray<QvString> endings;
  std::string all(list);
  size_t start = 0;
  for (;;) {
    const size_t comma = all.find(',', start);
    // For ".vorn,.iwv" the first comma is at 5, which gives ".vorn" and start 6. The next search
    // finds none, and substr cuts the huge count to what is left, ".iwv". An empty list gives one
    // empty ending.
    endings.Append(QvString(all.substr(start, comma - start).c_str()));
    if (comma == std::string::npos) return endings;
    start = comma + 1;
  }
}

int Presets(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: presets ENDINGS FACTORY USER\n");
    return 2;
  }
  // The host must be declared before the worker, which keeps a plain pointer to it and may still
  // be scanning until its destructor returns.
  ProbeHost host(argv[2], argv[3]);
  QvVarnholtLibrarianWorker worker(&host, QvLibrarianExtensions(Endings(argv[1])));
  worker.ScanPresetLibrary();
  QvArray<FileNode*> trees;
  // The request has already taken the guard on this thread, so this call cannot overtake the scan
  // and find nothing.
  worker.TakeScanResults(trees);  // waits for the scan
  PrintRoot("factory", trees[0]);
  PrintRoot("user", trees[1]);
  // The trees may be used only until this call, so both are printed first.
  worker.ReleaseScanResults();
  return 0;
}

int ImpulseResponses(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: irs FOLDER\n");
    return 2;
  }
  // The host's folders stay empty because ScanFolder is told its folder directly.
  ProbeHost host("", "");
  QvVarnholtLibrarianWorker worker(&host, QvLibrarianExtensions{});
  worker.ScanFolder(QvString(argv[1]));
  PrintRoot("irs", worker.TakeIRScanResult());  // waits for the scan
  worker.ReleaseIRScanResult();
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"presets", "presets ENDINGS FACTORY USER: both preset trees, ENDINGS like .vorn,.iwv", Presets},
    {"irs", "irs FOLDER: the impulse-response tree", ImpulseResponses},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_plugin_core_librarian_probe", kCommands, argc, argv);
}
