// The preset browser's tree as python sees it: the two folders scanned by
// the librarian and filled into the browser on the view rig.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "app/product/qv_product_events.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "tools/probe/probe_main.h"
#include "ui/testing/k47_rig_librarian_host.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/presets/k47_preset_view_controller.h"

namespace {

void Print(const ZqTreeWidget& tree, const ZqTreeWidget::TREEITEM* item, ZqImage* market) {
  for (int32_t i = 0; i < item->children.Count(); ++i) {
    const ZqTreeWidget::TREEITEM* child = item->children[i];
    const FileNode* node = static_cast<const FileNode*>(child->userData);
    const char* kind =
        node->isFolder ? "folder" : (child->icon && child->icon == market ? "market" : "preset");
    std::printf("%s\t%d\t%s\t%s\n", kind, tree.GetItemDepth(child), child->text, node->path.CStr());
    Print(tree, child, market);
  }
}

// tree FACTORY USER: per item in fill order, "kind depth text path" with
// kind folder, preset or market.
int Tree(int argc, char** argv) {
  if (argc != 3) return 2;
  K47RigLibrarianHost* host = nullptr;
  QvVarnholtLibrarianWorker* librarian = nullptr;
  {
    K47ViewRig rig;
    if (!rig.IsReady()) return 1;
    host = new K47RigLibrarianHost(rig, argv[1], argv[2]);
    librarian = new QvVarnholtLibrarianWorker(host, QvLibrarianExtensions{".vorn", ".iwv"});
    auto* controller = new K47PresetViewController(&rig.App(), librarian);
    rig.SetRootController(controller);
    // The librarian's thread may be slow on a loaded machine; only the
    // preset scan's end fills the tree.
    const auto scanned = [&rig] {
      for (const QvUIEvent& e : rig.EventsOf(kQvEventLibraryFinished)) {
        if (e.payload.MemberConst("operation").ToInt32() == kQvLibrarianScanPresetLibrary) return true;
      }
      return false;
    };
    for (int i = 0; i < 20000 && !scanned(); ++i) {
      rig.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!scanned()) return 1;
    rig.Step();
    Print(*controller->GetTree(), controller->GetTree()->GetRootItem(),
          ZqImageDB::Instance()->GetImage(K47PresetViewController::kMarketPresetImage));
    host->Detach();
  }
  // The browser gave its trees back when the rig's app shut down.
  delete librarian;
  delete host;
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"tree", "tree FACTORY USER: the browser's items, one a line: kind depth text path", Tree},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_ui_views_presets_probe", kCommands, argc, argv);
}
