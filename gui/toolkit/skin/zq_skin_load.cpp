#include "gui/toolkit/skin/zq_skin_load.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/skin/zq_skin_build.h"
#include "gui/toolkit/skin/zq_skin_elements.h"
#include "gui/toolkit/skin/zq_skin_node.h"

namespace {

// Loads run on the UI thread one at a time, so the shared state needs no
// lock: the base folder, and the files being loaded now, outermost first.
std::string& BaseFolder() {
  static std::string folder;
  return folder;
}

std::vector<std::string>& ActiveFiles() {
  static std::vector<std::string> files;
  return files;
}

class ActiveFile {
 public:
  explicit ActiveFile(const std::string& path) { ActiveFiles().push_back(path); }
  ~ActiveFile() { ActiveFiles().pop_back(); }
  ActiveFile(const ActiveFile&) = delete;
  ActiveFile& operator=(const ActiveFile&) = delete;
};

// The full path to read; false, with the base folder kept, when the path
// or its folder does not fit.
bool ResolvePath(const char* path, std::string& full) {
  const size_t length = std::strlen(path);
  size_t folder = 0;
  for (size_t i = 0; i < length; ++i) {
    if (path[i] == '/' || path[i] == '\\') folder = i + 1;
  }
  if (folder == 0) {
    full = BaseFolder() + path;
    return full.size() < kZqSkinPathCapacity;
  }
  if (length >= kZqSkinPathCapacity) return false;
  BaseFolder().assign(path, folder);
  full.assign(path, length);
  return true;
}

// An include of a file already being loaded, or one nested too deep, would
// never end.
bool IncludeRefused(const std::string& full) {
  const std::vector<std::string>& active = ActiveFiles();
  return static_cast<int32_t>(active.size()) > kZqSkinMaxIncludeDepth ||
         std::find(active.begin(), active.end(), full) != active.end();
}

// The nodes go with the load: no widget keeps pointing at one.
void ClearNodeMarks(ZqWidget* widget) {
  if (!widget->GetProperty(kZqSkinNodeProperty).IsEmpty())
    widget->SetProperty(kZqSkinNodeProperty, ZqVariant());
  const int32_t count = widget->GetChildCount();
  for (int32_t i = 0; i < count; ++i) {
    if (ZqWidget* child = widget->GetChild(i)) ClearNodeMarks(child);
  }
}

}  // namespace

int32_t ZqS_LoadSkin(IZqS_XMLEngine* engine, const char* path, ZqS_WidgetCreateDelegate* delegate,
                     ZqWidget* parent, bool broadcast, ZqWidget** first) {
  if (first) *first = nullptr;
  if (!path) return kZqSkinBadArgument;
  std::string full;
  if (!ResolvePath(path, full)) return kZqSkinPathTooLong;
  if (!engine || !first) return kZqSkinBadArgument;
  if (IncludeRefused(full)) return kZqSkinLoaded;

  ZqS_XMLNode* root = nullptr;
  const int32_t loaded = engine->LoadFile(full.c_str(), &root);
  if (loaded != 0) return loaded;

  const ActiveFile active(full);
  ZqSkinNode* top = ZqS_ParseTree(engine, root);
  std::vector<ZqWidget*> built;
  if (top) {
    // Under "zq" every child is meant as a widget: the out pointer answers
    // for the first of them and stays null when that one is unknown. A
    // widget element as the root holds its properties before its children,
    // so there the first child widget counts.
    const bool firstIsNode =
        top->type != kZqTypeSkinRoot || ZqS_ElementType(engine->GetNodeName(engine->GetChild(root, 0))) != 0;
    const int32_t parentId = parent ? parent->GetId() : 0;
    for (size_t i = 0; i < top->children.size(); ++i) {
      ZqWidget* widget = ZqS_BuildWidget(parentId, top->children[i], delegate, engine);
      if (i == 0 && firstIsNode) *first = widget;
      if (!widget) continue;
      if (parent) parent->AddChild(widget, false);
      if (broadcast) widget->BroadcastWindowEvent(kZqWindowEventSkinBuilt);
      built.push_back(widget);
    }
  }
  for (ZqWidget* widget : built) {
    ClearNodeMarks(widget);
    // A wrapped widget goes with its scroll container.
    if (!parent && widget != *first && widget->GetParent() == nullptr) delete widget->GetOuterWidget();
  }
  delete top;
  if (root && engine->GetParent(root) == nullptr) engine->DeleteNode(root);
  return kZqSkinLoaded;
}

const char* ZqS_GetBaseFolder() {
  return BaseFolder().c_str();
}

void ZqS_SetBaseFolder(const char* folder) {
  if (folder && std::strlen(folder) < kZqSkinPathCapacity) BaseFolder() = folder;
}
