/*
 * Fills a tree widget from the mixer's scanned folder tree and keeps its selection on the IR that
 * the channel's record names. Each item carries its FileNode pointer as user data, which links a
 * stored path to an item and a selected item back to a full path. A choice leaves as a posted load
 * event, and later events make the selection follow the record again. The items are valid only
 * while the mixer keeps that node tree, so the mixer empties the widget before the nodes go and
 * BuildTree fills it afterwards.
 */
#include "ui/views/mixer/k47_ir_select_view_controller.h"

#include <cstdio>

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "plugin/core/librarian/librarian_file_node.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/cabinet/k47_view_edits.h"
#include "ui/views/mixer/k47_ir_asset_header.h"
#include "ui/views/mixer/k47_ir_paths.h"
#include "ui/views/mixer/k47_ir_records.h"
#include "ui/views/mixer/k47_mixer_view_controller.h"
#include "ui/widgets/k47_popup_panel_widget.h"
#include "ui/widgets/k47_tree_widget.h"

namespace {

// The parameter whose event refreshes the selection, indexed by channel_, which the constructor
// holds to 0 or 1.
constexpr uint32_t kIrIds[2] = {0x600, 0x700};

// An empty folder has no children but still carries the expandable flag, so both are tested.
bool IsFolderItem(const ZqTreeWidget& tree, const ZqTreeWidget::TREEITEM* item) {
  return item && (!item->children.IsEmpty() || tree.IsItemExpandable(item));
}

}  // namespace

K47IRSelectViewController::K47IRSelectViewController(QvApp* app, K47MixerViewController* mixer,
                                                     int32_t channel)
    : K47PopupViewController(app, kPanel), mixer_(mixer), channel_(channel == 1 ? 1 : 0) {
  if (ZqWidget* widget = GetWidget()) {
    tree_ = dynamic_cast<ZqTreeWidget*>(widget->FindWidgetById(static_cast<int32_t>(kTreeId)));
  }
  folderIcon_ = ZqImageDB::Instance()->GetImage(kFolderImage);
  premiumIcon_ = ZqImageDB::Instance()->GetImage(kPremiumImage);
  if (tree_) {
    tree_->SetDisabledSelectable(false);
    tree_->SetSingleSelection();
    tree_->ClearSelection(0, false);
    // Folders are disabled items only so that they cannot be selected;
    // they are not drawn faded.
    tree_->SetDisabledTextOpacity(1.0f);
    tree_->SetAllowEditing(true);
  }
  // The tree has no items yet, so this only clears the selection; BuildTree runs later, from
  // ViewWillAppear or an event.
  RefreshSelection();
  if (K47PopupPanelWidget* frame = GetFrame()) {
    char title[64];
    std::snprintf(title, sizeof title, "Select Ch. %i Impulse Response:", channel_ + 1);
    frame->SetTitle(title, 0);
  }
}

K47IRSelectViewController::~K47IRSelectViewController() = default;

QvVarnholtPluginEditor* K47IRSelectViewController::GetEditor() const {
  return K47EditorOf(GetApp());
}

bool K47IRSelectViewController::ReadRecord(QvString* relPath, int32_t* result) const {
  K47IrRecord record;
  if (!K47ReadIrRecord(GetEditor(), channel_, &record)) return false;
  *relPath = record.path;
  *result = record.result;
  return true;
}

// The root gets no item of its own: its children become the top level. Ids restart at 0 here,
// which is right only because the widget is empty at this point.
void K47IRSelectViewController::BuildTree() {
  if (!tree_) return;
  FileNode* root = mixer_ ? mixer_->GetIRTree() : nullptr;
  if (!root || !tree_->GetRootItem()->children.IsEmpty()) return;
  itemCount_ = 0;
  for (uint32_t i = 0; i < root->children.GetCount(); ++i) AddIRNode(nullptr, root->children[i]);
}

// Numbers items in the order they are added, parents before children, without gaps; StepSelection
// walks these ids. A folder A holding x and y, followed by a file z, gives A=0, x=1, y=2, z=3.
void K47IRSelectViewController::AddIRNode(ZqTreeWidget::TREEITEM* parent, FileNode* node) {
  if (!node || !tree_) return;
  ZqImage* icon = node->isFolder ? folderIcon_ : (IsPremiumIrAsset(node) ? premiumIcon_ : nullptr);
  const QvString text = K47IrDisplayName(node->name.IsEmpty() ? node->path : node->name);
  ZqTreeWidget::TREEITEM* item =
      tree_->AddItem(parent, 0, text.CStr(), icon, 0, static_cast<int32_t>(itemCount_++), node,
                     node->isFolder ? kFolderFlags : 0, false);
  for (uint32_t i = 0; i < node->children.GetCount(); ++i) AddIRNode(item, node->children[i]);
}

bool K47IRSelectViewController::IsPremiumIrAsset(const FileNode* node) {
  if (!node || node->isFolder) return false;
  const std::string name(node->name.CStr());
  const size_t dot = name.rfind('.');
  // The ending is tested first so that only .yir files are opened to read their header.
  if (dot == std::string::npos || name.compare(dot + 1, std::string::npos, "yir") != 0) return false;
  return K47IsPremiumIrAssetFile(node->path);
}

// Joins folder and relative path ("/u/ir" and "a/b.wav" give "/u/ir/a/b.wav"), finds that node in
// the mixer's tree, then the item holding the same pointer. The match works only when the widget
// was filled from the tree the mixer holds now.
ZqTreeWidget::TREEITEM* K47IRSelectViewController::FindItemForPath(const QvString& relPath) const {
  auto* app = dynamic_cast<QvVarnholtApp*>(GetApp());
  FileNode* root = mixer_ ? mixer_->GetIRTree() : nullptr;
  if (!app || !root || !tree_) return nullptr;
  const QvString prefix = K47IrFolderPrefix(app->GetUserIRPath());
  if (prefix.IsEmpty() || relPath.IsEmpty()) return nullptr;
  const std::string full = std::string(prefix.CStr()) + relPath.CStr();
  FileNode* node = root->FindByPath(QvString(full.c_str()));
  return node ? tree_->FindItemByUserData(node) : nullptr;
}

void K47IRSelectViewController::RefreshSelection() {
  if (!tree_) return;
  QvString path;
  int32_t result = 0;
  ZqTreeWidget::TREEITEM* item = nullptr;
  // A negative result means the load failed, so such an IR is not shown as selected even when its
  // file is in the tree.
  if (ReadRecord(&path, &result) && result >= 0) item = FindItemForPath(path);
  if (!item) {
    tree_->ClearSelection(0, true);
  } else if (tree_->GetRowOfItem(item) < 0 || !tree_->IsItemSelected(item)) {
    tree_->RevealItem(item, 0, false);
    // The third argument is false to keep the selection silent; a notification would post a load
    // event for the IR the record already names.
    tree_->SelectItem(0, item, false, true);
  }
  if (ZqWidget* widget = GetWidget()) widget->Invalidate();
}

void K47IRSelectViewController::ExpandAncestors(ZqTreeWidget::TREEITEM* item) {
  for (ZqTreeWidget::TREEITEM* up = item ? item->parent : nullptr; up && up != tree_->GetRootItem();
       up = up->parent) {
    if (!up->expanded) tree_->ExpandItem(up, false);
  }
}

// Unlike RefreshSelection, this ignores the load result and selects with notification, so an IR
// that failed to load is asked for again once its file is in the tree. The tree must be filled
// before the lookup, and the ancestors expanded before the scroll, since an item in a closed
// folder has no row to scroll to.
void K47IRSelectViewController::RebuildAndReveal() {
  BuildTree();
  QvString path;
  int32_t result = 0;
  const bool haveRecord = ReadRecord(&path, &result);
  if (GetApp()) GetApp()->PostUIEvent(QvUIEvent(kQvEventClearStatusMessage, QvVariant(int32_t{0})));
  ZqTreeWidget::TREEITEM* item = haveRecord && tree_ ? FindItemForPath(path) : nullptr;
  if (!item) {
    RefreshSelection();
    return;
  }
  ExpandAncestors(item);
  tree_->ScrollItemIntoView(item, 0, ZqTreeWidget::kScrollToMiddle);
  tree_->Invalidate();
  tree_->SelectItem(0, item, true, true);
}

void K47IRSelectViewController::StepSelection(bool backwards) {
  if (!tree_ || itemCount_ == 0) return;
  ZqTreeWidget::TREEITEM* start = tree_->GetSelectedItem();
  // With nothing selected the walk starts from item 0. The mixer can empty the widget without
  // itemCount_ changing, so item 0 may be absent too.
  if (!start) start = tree_->FindItemById(0);
  if (!start) return;
  const int32_t n = static_cast<int32_t>(itemCount_);
  const int32_t step = backwards ? -1 : 1;
  int32_t d = start->id;
  ZqTreeWidget::TREEITEM* found = nullptr;
  // One pass over the ids at most: a tree of folders only has no file to
  // step to.
  for (int32_t tries = 0; tries < n && !found; ++tries) {
    // With A=0 a folder and files 1 to 3, stepping forward from 3 wraps to 0, skips the folder and
    // stops at 1; backwards from 1 it passes 0 and wraps to 3. The last try is the start itself,
    // so a lone file is chosen again.
    d += step;
    if (d < 0 || d >= n) d = backwards ? n - 1 : 0;
    ZqTreeWidget::TREEITEM* item = tree_->FindItemById(d);
    if (item && !(item->flags & kFolderFlags)) found = item;
  }
  if (!found) return;
  tree_->RevealItem(found, 0, true);
  // Selected with notification, so a step loads the file just as a click in the tree does.
  tree_->SelectItem(0, found, true, true);
}

// The position is fixed and the size is the frame's own: a 300 by 400 frame is shown from (840,
// 94) to (1140, 494).
void K47IRSelectViewController::ShowPicker() {
  const K47PopupPanelWidget* frame = GetFrame();
  if (!GetWidget() || !frame) return;
  const int32_t w = frame->GetBounds().Width();
  const int32_t h = frame->GetBounds().Height();
  Show(ZqRect(kLeft, kTop, kLeft + w, kTop + h));
}

void K47IRSelectViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                    void* context) {
  if (tree_ && sender == tree_ && code == kZqNotifyTreeSelection) {
    const ZqTreeWidget::TREEITEM* item = tree_->GetSelectedItem();
    const auto* node = static_cast<const FileNode*>(tree_->GetItemUserData(item));
    // A cleared selection has no node and posts nothing.
    if (node && !node->isFolder && GetApp()) {
      QvVariant payload;
      payload.MakeDictionary();
      payload.Member("channel") = QvVariant(static_cast<uint32_t>(channel_));
      // This is the full path as scanned, not the relative one that the record stores.
      payload.Member("path") = QvVariant::FromCString(node->path.CStr());
      GetApp()->PostUIEvent(QvUIEvent(kQvEventLoadIRFile, payload));
    }
  } else if (tree_ && sender == tree_ && code == kZqNotifyTreeActivate) {
    auto* item = static_cast<ZqTreeWidget::TREEITEM*>(data);
    // The product's tree opens and closes a folder on each press already,
    // the double click's first press included; toggling again here would
    // undo it.
    const bool pressToggles = dynamic_cast<K47TreeWidget*>(tree_) != nullptr;
    if (IsFolderItem(*tree_, item)) {
      if (pressToggles) {
        // opened or closed by the press
      } else if (tree_->IsItemExpanded(item)) {
        tree_->CollapseItem(item);
      } else {
        tree_->ExpandItem(item, true);
      }
    } else if (item && GetApp()) {
      // The file was already chosen by its selection message, so activating it only has to close
      // the picker.
      GetApp()->PostUIEvent(QvUIEvent(kQvEventCloseIRPicker, QvVariant(int32_t{0})));
    }
  }
  K47PopupViewController::HandleWidgetMessage(code, sender, data, context);
}

void K47IRSelectViewController::ViewWillAppear() {
  QvVarnholtLibrarianWorker* librarian = mixer_ ? mixer_->GetLibrarian() : nullptr;
  // A scan that holds the results is waited for by nobody: its finish
  // event fills the tree.
  if (librarian && librarian->GetIRScanTime() != 0) {
    BuildTree();
    RefreshSelection();
  }
}

// After a scan the mixer must have adopted the new tree before this runs: BuildTree fills only an
// emptied widget and reads whatever tree the mixer holds. In each case the selection is read after
// any rebuild, because it is looked up among the items.
void K47IRSelectViewController::HandleUIEvent(const QvUIEvent& event) {
  if (event.code == kQvEventPresetChanged) {
    RefreshSelection();
  } else if (event.code == kQvEventParameterSelected && event.payload.ToUInt32() == kIrIds[channel_]) {
    RefreshSelection();
  } else if (event.code == kQvEventLibraryFinished) {
    const int32_t operation = event.payload.MemberConst("operation").ToInt32();
    if (operation == kQvLibrarianLoadPreset || operation == kQvLibrarianScanFolder) {
      BuildTree();
      RefreshSelection();
    }
  }
  QvViewController::HandleUIEvent(event);
}
