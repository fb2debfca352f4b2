// The impulse-response picker's tree for a check against python: writes
// impulse-response assets into a folder, and prints, as JSON lines, the
// tree the picker builds from a real librarian scan of a folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/product/qv_product_events.h"
#include "foundation/qv_buffer.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "plugin/core/assets/asset_container.h"
#include "plugin/core/librarian/librarian_file_node.h"
#include "plugin/core/librarian/librarian_host.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "tools/probe/probe_main.h"
#include "ui/testing/k47_rig_librarian_host.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/mixer/k47_cab_mixer_channel_view_controller.h"
#include "ui/views/mixer/k47_ir_select_view_controller.h"
#include "ui/views/mixer/k47_mixer_view_controller.h"

namespace {

// name pbn premium payloadBytes, per asset
struct Asset {
  // Path below the target folder; the two nested entries carry their subfolders in it.
  const char* name;
  // Negative leaves the key out of the metadata, so an absent key and a stored 0 are separate
  // cases; premium works the same way.
  int64_t pbn;
  int64_t premium;
  // Payload size before it goes into the container.
  size_t bytes;
};

// With premium set, the pbn values include both sides of two steps: 63999 and 64000, 73999 and
// 74000. The rest vary one thing each, such as zero values, absent keys, an upper-case extension
// or folder depth.
const Asset kAssets[] = {
    {"premium64000.yir", 64000, 1, 200},
    {"premium73999.yir", 73999, 1, 90000},
    {"pbn74000.yir", 74000, 1, 200},
    {"plain.yir", 0, 0, 200},
    {"noflags.yir", -1, -1, 200},
    {"x.YIR", 64000, 1, 200},
    {"nested/deep/far.yir", 65000, 1, 40000},
    {"nested/premium63999.yir", 63999, 1, 200},
};

// Returns 2 for a wrong argument count and 1 at the first asset that fails; assets written before
// that stay in the folder.
int WriteAssets(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  for (const Asset& a : kAssets) {
    QvVariant meta;
    meta.MakeDictionary();
    // The sign is tested before the cast, because -1 as uint32_t would be stored as 4294967295.
    if (a.pbn >= 0) meta.Member("pbn") = QvVariant(static_cast<uint32_t>(a.pbn));
    if (a.premium >= 0) meta.Member("premium") = QvVariant(static_cast<uint32_t>(a.premium));
    std::vector<uint8_t> payload(a.bytes);
    // A fixed pattern, so every run writes the same payload: 1, 14, 27, and at i = 20 the sum 261
    // wraps to 5.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 13 + 1);
    QvBuffer out;
    if (QvAssetContainer::WriteImpulseResponse(payload.data(), payload.size(), meta, 1, out) != 0) return 1;
    // An ofstream creates no directories, so nested/deep must exist under the folder beforehand.
    std::ofstream file(folder + "/" + a.name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.GetBlock()), static_cast<std::streamsize>(out.GetLength()));
    // A failed open leaves the stream in a failed state too, so a missing subfolder ends here.
    if (!file) return 1;
  }
  return 0;
}

// Puts a backslash before each quote or backslash, so a\b becomes a\\b inside the quotes.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Walks depth first and prints a parent before its children. The item passed in is not printed
// itself, so the call on the root starts with the top-level entries.
void Print(ZqTreeWidget* tree, ZqTreeWidget::TREEITEM* item, const std::string& folder, ZqImage* premium) {
  for (int32_t i = 0; i < item->children.Count(); ++i) {
    ZqTreeWidget::TREEITEM* child = item->children[i];
    // Unchecked cast: every item below the root must carry a FileNode as its user data.
    const auto* node = static_cast<const FileNode*>(child->userData);
    const std::string path(node->path.CStr());
    // Cuts the folder and one separator: with /tmp/ir, /tmp/ir/nested/a.yir prints as
    // nested/a.yir. The folder must therefore be given without a trailing slash. The icon is
    // compared by pointer, and a null premium image makes the answer false even for an item
    // without an icon.
    std::printf("{\"path\": %s, \"folder\": %s, \"premium\": %s, \"id\": %d}\n",
                Quoted(path.substr(folder.size() + 1)).c_str(), node->isFolder ? "true" : "false",
                tree->GetItemIcon(child, nullptr) == premium && premium ? "true" : "false", child->id);
    Print(tree, child, folder, premium);
  }
}

int PrintTree(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  K47ViewRig rig;
  if (!rig.IsReady()) return 1;
  // Set before the page and its controller exist, so the folder is in place when they are built.
  rig.App().SetPreference(QvString("UserIRPath"), QvVariant::FromCString(folder.c_str()));
  K47RigLibrarianHost host(rig);
  auto librarian = std::make_unique<QvVarnholtLibrarianWorker>(&host, QvLibrarianExtensions{".vorn"});
  ZqWidget* page = rig.LoadPanel("app-view-cabir-mixer.xml");
  if (!page) return 1;
  // The page scans with the app's librarian, as in the editor, when the
  // app has one (its own scan of the new folder reports like the page's).
  QvVarnholtLibrarianWorker* worker = rig.App().GetLibrarian() ? rig.App().GetLibrarian() : librarian.get();
  auto* mixer = new K47MixerViewController(&rig.App(), page, worker);
  rig.SetRootController(mixer);
  bool scanned = false;
  // Up to 2000 rounds with a 5 ms sleep each, so the scan gets at least ten seconds before the
  // probe gives up.
  for (int i = 0; i < 2000 && !scanned; ++i) {
    rig.Step();
    for (const QvUIEvent& e : rig.Events()) {
      // Other librarian operations can end with the same event code; the payload's operation tells
      // a folder scan apart.
      scanned |= e.code == kQvEventLibraryFinished &&
                 e.payload.MemberConst("operation").ToInt32() == kQvLibrarianScanFolder;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!scanned) return 1;
  // The view appears only after the scan has finished, and one more step runs before the tree is
  // read.
  mixer->ViewWillAppear();
  rig.Step();
  K47IRSelectViewController* picker = mixer->GetStrip(0) ? mixer->GetStrip(0)->GetIRPicker() : nullptr;
  if (!picker || !picker->GetTree()) return 1;
  ZqImage* premium = ZqImageDB::Instance()->GetImage(K47IRSelectViewController::kPremiumImage);
  Print(picker->GetTree(), picker->GetTree()->GetRootItem(), folder, premium);
  std::fflush(stdout);
  // The controller is detached first because it was built over the page, then the page goes, and
  // last the librarian whose worker the controller was given.
  rig.App().SetRootController(nullptr);
  delete page;
  librarian.reset();
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"assets", "<folder>: writes the check's impulse-response assets there", WriteAssets},
    {"tree", "<folder>: the picker's tree of a scan of folder, one JSON line per item", PrintTree},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_ui_mixer_probe", kCommands, argc, argv);
}
