/*
 * Shows the factory and user preset libraries in one tree and loads presets from it. Rescan asks
 * the librarian for a scan; its finish event reaches HandleUIEvent, which takes the results,
 * builds the rows and selects the loaded preset. Rows hold plain pointers to the scan's nodes, so
 * ReleaseResults must empty the tree before it gives the results back. A click or a step event
 * hands the chosen path to the librarian, and later events bring the selection back in line with
 * the editor's preset.
 */
#include "ui/views/presets/k47_preset_view_controller.h"

#include <string>

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "foundation/qv_buffer.h"
#include "foundation/qv_file.h"
#include "foundation/qv_ifile.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "plugin/core/assets/tradewell_preset.h"
#include "plugin/core/librarian/librarian_worker.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"

namespace {

constexpr int32_t kMaxExtension = 6;

// The part after the last '.', when there is one of at most six
// characters; else -1.
int32_t ExtensionStart(const QvString& name) {
  const char* text = name.CStr();
  int32_t dot = -1;
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    if (text[i] == '.') dot = i;
  }
  if (dot < 0) return -1;
  int32_t length = 0;
  while (text[dot + 1 + length] != '\0') ++length;
  // "Pad.v2.abc" gives 7, the start of "abc", because the last dot counts. In "Mr. Bright" seven
  // characters follow the dot, so the result is -1 and the name counts as having no extension. A
  // name ending in a dot gives the position of its closing null.
  return length <= kMaxExtension ? dot + 1 : -1;
}

// The file's bytes when it is no larger than limit.
bool ReadBounded(const QvString& path, int64_t limit, QvBuffer& out) {
  QvFile file(path);
  if (file.Open(true, kQvFileOpenExisting, false) != kQvFileSuccess) return false;
  const int64_t size = file.GetSize();
  // The size is tested before the read, so a file over the limit is never loaded into memory. An
  // empty file fails too, while one of exactly limit bytes passes. Close runs whichever test
  // fails.
  const bool ok = size > 0 && size <= limit && file.ReadAll(out) == kQvFileSuccess;
  file.Close();
  return ok;
}

}  // namespace

K47PresetViewController::K47PresetViewController(QvApp* app, QvVarnholtLibrarianWorker* librarian)
    : QvViewController(app, kPanelFile), librarian_(librarian), results_(2, 2) {
  // Two slots, 0 for the factory tree and 1 for the user's, exist from the start so that both can
  // be indexed at any time. Null means that no scan result is held.
  results_.Append(nullptr);
  results_.Append(nullptr);
  if (ZqWidget* panel = GetWidget()) {
    tree_ = dynamic_cast<K47TreeWidget*>(panel->FindWidgetById(ZqFourCC("pstr")));
    busy_ = panel->FindWidgetById(ZqFourCC("plop"));
    list_ = panel->FindWidgetById(ZqFourCC("pslp"));
  }
  userFolderIcon_ = HeldImage(kUserFolderImage);
  factoryFolderIcon_ = HeldImage(kFactoryFolderImage);
  marketIcon_ = HeldImage(kMarketPresetImage);
  if (tree_) {
    tree_->SetDisabledSelectable(false);
    tree_->SetSingleSelection();
    // Folders are disabled only so that they cannot be selected.
    tree_->SetDisabledTextOpacity(1.0f);
    tree_->SetAllowEditing(false);
  }
  // Takes the busy element out of the panel, so that it and the list are not shown together before
  // the first scan event arrives.
  ShowBusy(false);
  Rescan();
}

K47PresetViewController::~K47PresetViewController() {
  // The items point into the trees: they go first, while the tree is here.
  ReleaseResults();
  // Rows were given these images, so the references are dropped only after ReleaseResults has
  // removed the rows.
  for (ZqImage* icon : {userFolderIcon_, factoryFolderIcon_, marketIcon_}) {
    if (icon) icon->Release();
  }
  // Has to follow ReleaseResults, which needs tree_ to remove the rows; this call sets it to null.
  WidgetWillBeDestroyed();
}

// Adds a reference that the destructor gives back. An id without an image yields null, which the
// destructor skips.
ZqImage* K47PresetViewController::HeldImage(uint32_t id) {
  ZqImage* image = ZqImageDB::Instance()->GetImage(id);
  if (image) image->AddRef();
  return image;
}

// Can run more than once: the pointers are null after the first call, so a second one deletes
// nothing.
void K47PresetViewController::WidgetWillBeDestroyed() {
  // The element out of the panel is this controller's alone; the rest goes
  // with the panel.
  for (ZqWidget** element : {&busy_, &list_}) {
    if (*element && !(*element)->GetDirectParent()) delete *element;
    *element = nullptr;
  }
  tree_ = nullptr;
}

void K47PresetViewController::ReleaseResults() {
  if (tree_) tree_->RemoveAllItems(0);
  // With a count of 0, StepPreset returns at once while there are no rows.
  itemCount_ = 0;
  // The flag pairs each TakeScanResults with one release, so calling this twice, or before the
  // first scan, gives nothing back that was not taken.
  if (holdsResults_ && librarian_) librarian_->ReleaseScanResults();
  holdsResults_ = false;
  results_[0] = results_[1] = nullptr;
}

void K47PresetViewController::Rescan() {
  // Only asks for the scan. The present rows stay until HandleUIEvent receives a finish event with
  // a newer stamp.
  if (librarian_) librarian_->ScanPresetLibrary();
}

void K47PresetViewController::ShowBusy(bool busy) {
  ZqWidget* panel = GetWidget();
  ZqWidget* shown = busy ? busy_ : list_;
  ZqWidget* hidden = busy ? list_ : busy_;
  if (!panel) return;
  // The parent tests make a repeated call harmless: a second ShowBusy(true) finds the list already
  // out and the busy element already in. The child is detached and not deleted because the next
  // swap puts it back; until then this controller owns it.
  if (hidden && hidden->GetDirectParent() == panel) panel->DetachChild(hidden);
  if (shown && shown->GetDirectParent() == nullptr) panel->AddChild(shown, true);
}

void K47PresetViewController::TakeScanResults(uint32_t stamp) {
  // The old results go back first, since the slots are about to be overwritten and the rows still
  // point into the old trees.
  ReleaseResults();
  stamp_ = stamp;
  if (!librarian_) return;
  librarian_->TakeScanResults(results_);
  holdsResults_ = true;
}

QvString K47PresetViewController::ItemText(const QvString& name) {
  const int32_t start = ExtensionStart(name);
  if (start < 0) return name;
  // start - 1 is the dot's position, so the dot goes too: for "Warm Pad.abc" start is 9 and the
  // first 8 characters, "Warm Pad", remain.
  return QvString(std::string(name.CStr(), static_cast<size_t>(start - 1)).c_str());
}

// The cheap tests come first: only a file whose extension equals the second entry of
// presetExtensions is opened. One that is too large, unreadable or not marked premium counts as an
// ordinary preset.
bool K47PresetViewController::IsMarketPreset(const FileNode* node) {
  if (!node || node->isFolder) return false;
  const int32_t start = ExtensionStart(node->name);
  const auto extensions = QvVariantRecord().presetExtensions;
  if (start < 0 || extensions.size() < 2) return false;
  if (!QvString(node->name.CStr() + start).Equals(QvString(extensions[1]))) return false;
  // On the UI thread for every listed file: a bounded read, whatever lies
  // in the folder.
  QvBuffer data;
  if (!ReadBounded(node->path, kMaxMarketPresetBytes, data)) return false;
  TradewellPreset preset;
  return preset.ReadInfo(data.GetBlock(), data.GetLength()) >= 0 && preset.GetPremium() == 1;
}

void K47PresetViewController::FillPresetTree() {
  // Builds only into an empty tree and only with both results at hand. After a finish event that
  // brought nothing newer, the rows therefore stay as they are, with their open folders.
  if (!tree_ || tree_->GetTopLevelCount() > 0 || !results_[0] || !results_[1]) return;
  itemCount_ = 0;
  // Ordinary presets have no icon.
  for (uint32_t i = 0; i < results_[0]->children.GetCount(); ++i)
    AddPresetNodes(nullptr, results_[0]->children[i], factoryFolderIcon_, nullptr);
  // The user's entries follow the factory's on the same top level, and their ids count on from
  // there. The two root nodes themselves get no row.
  for (uint32_t i = 0; i < results_[1]->children.GetCount(); ++i)
    AddPresetNodes(nullptr, results_[1]->children[i], userFolderIcon_, nullptr);
}

void K47PresetViewController::AddPresetNodes(Item* parent, FileNode* node, ZqImage* folderIcon,
                                             ZqImage* presetIcon) {
  if (!node) return;
  ZqImage* icon = node->isFolder ? folderIcon : (IsMarketPreset(node) ? marketIcon_ : presetIcon);
  const QvString text = ItemText(node->name);
  // Ids are given depth first, a folder before its contents: folder A with two presets and then
  // preset B get 0, 1, 2 and 3. StepPreset relies on this unbroken numbering. The node kept as
  // user data belongs to the scan results and must outlive the row.
  Item* item = tree_->AddItem(parent, 0, text.CStr(), icon, 0, static_cast<int32_t>(itemCount_++), node,
                              node->isFolder ? kFolderFlags : 0, false);
  for (uint32_t i = 0; i < node->children.GetCount(); ++i)
    AddPresetNodes(item, node->children[i], folderIcon, presetIcon);
}

K47PresetViewController::Item* K47PresetViewController::FindItemForPath(const QvString& path) const {
  if (!tree_) return nullptr;
  FileNode* node = nullptr;
  for (uint32_t i = 0; i < results_.GetCount() && !node; ++i) {
    if (results_[i]) node = results_[i]->FindByPath(path);
  }
  // Rows are found by the node's address, so this works only while the tree was built from the
  // results now held. The factory tree is searched first and wins if both contain the path.
  return node ? tree_->FindItemByUserData(node) : nullptr;
}

void K47PresetViewController::SelectCurrentPreset() {
  if (!tree_) return;
  QvVarnholtApp* app = dynamic_cast<QvVarnholtApp*>(GetApp());
  QvVarnholtPluginEditor* editor = app ? app->GetPluginEditor() : nullptr;
  QvString path;
  if (editor) editor->GetPresetInfo(&path, nullptr, nullptr, nullptr);
  // Without an editor or a loaded path, or with a path that the scan did not list, there is no
  // item and the selection is cleared.
  Item* item = !path.IsEmpty() ? FindItemForPath(path) : nullptr;
  if (!item) {
    tree_->ClearSelection(0, false);
  } else if (tree_->GetRowOfItem(item) < 0 || !tree_->IsItemSelected(item)) {
    // Reached when the item has no row or is not selected. One that is both shown and selected is
    // left alone, so the list does not jump under the user. Revealing comes before scrolling,
    // which needs a row to scroll to.
    tree_->RevealItem(item, 0, false);
    tree_->ScrollItemIntoView(item, 0, ZqTreeWidget::kScrollToMiddle);
    tree_->SelectItem(0, item, false, false);
  }
  tree_->Invalidate();
}

void K47PresetViewController::StepPreset(bool backwards) {
  if (!tree_ || itemCount_ == 0) return;
  Item* start = tree_->GetSelectedItem();
  // With nothing selected, the search sets out from id 0: forwards it tries 1 first, backwards the
  // last id.
  if (!start) start = tree_->FindItemById(0);
  if (!start) return;
  const int32_t count = static_cast<int32_t>(itemCount_);
  const int32_t step = backwards ? -1 : 1;
  int32_t id = start->id;
  Item* target = nullptr;
  // Every id once at most, so a library of empty folders ends the search.
  for (int32_t tries = 0; tries < count && !target; ++tries) {
    // With folder 0 and presets 1 and 2, stepping on from 2 gives 3, wraps to 0, passes over the
    // folder and stops at 1. Stepping back from 1 passes 0 and wraps to 2. A lone selected preset
    // is reached again and loaded anew.
    id += step;
    if (id < 0) id = count - 1;
    if (id >= count) id = 0;
    Item* candidate = tree_->FindItemById(id);
    if (IsPreset(candidate)) target = candidate;
  }
  if (!target) return;
  tree_->RevealItem(target, 0, true);
  tree_->SelectItem(0, target, false, true);
  if (librarian_) librarian_->LoadPreset(static_cast<FileNode*>(target->userData)->path);
}

// The item must be a preset's row: its user data is used as a node without a check, so both
// callers test IsPreset first.
void K47PresetViewController::LoadSelected(Item* item) {
  if (librarian_) librarian_->LoadPreset(static_cast<FileNode*>(item->userData)->path);
  if (GetApp()) GetApp()->PostUIEvent(QvUIEvent(kQvEventTogglePresetBrowser, QvVariant(int32_t{0})));
}

void K47PresetViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                  void* context) {
  if (tree_ && sender == tree_ && code == kZqNotifyTreeSelection) {
    Item* item = tree_->GetSelectedItem();
    // A selection message with no row or several rows selected loads nothing, and neither does a
    // folder.
    if (tree_->GetSelectedCount() == 1 && IsPreset(item)) LoadSelected(item);
  } else if (tree_ && sender == tree_ && code == K47TreeWidget::kClickedSelected) {
    Item* item = tree_->GetSelectedItem();
    QvVarnholtApp* app = dynamic_cast<QvVarnholtApp*>(GetApp());
    QvVarnholtPluginEditor* editor = app ? app->GetPluginEditor() : nullptr;
    QvVarnholtPluginProcessorBridge* bridge = editor ? editor->GetBridge() : nullptr;
    // A missing editor or bridge, a failed read or a value that is not a bool all count as
    // unedited, and the click then does nothing.
    TorsaCore_Param_Value edited{};
    // A click on the loaded preset throws its edits away.
    if (IsPreset(item) && bridge && bridge->GetParameter(kQvIdModified, &edited) >= 0 &&
        edited.type == kQvValueBool && edited.value.b != 0) {
      LoadSelected(item);
    }
  } else {
    QvViewController::HandleWidgetMessage(code, sender, data, context);
  }
}

void K47PresetViewController::HandleUIEvent(const QvUIEvent& event) {
  // Read ahead of the branches because both the start and the finish event are sorted by it. Only
  // a scan shows the busy element; loading, saving and renaming leave the list in view.
  const int32_t operation = event.payload.MemberConst("operation").ToInt32();
  if (event.code == kQvEventLibraryStarted && operation == kQvLibrarianScanPresetLibrary) {
    ShowBusy(true);
  } else if (event.code == kQvEventLibraryFinished) {
    const int32_t result = event.payload.MemberConst("result").ToInt32();
    const bool file = operation == kQvLibrarianRenamePreset || operation == kQvLibrarianSavePreset ||
                      operation == kQvLibrarianLoadPreset;
    if (operation == kQvLibrarianScanPresetLibrary) {
      // The librarian's timer is unsigned: read as a signed number, a scan
      // made after 24.8 days of uptime would never count as newer than none.
      const uint32_t stamp = event.payload.MemberConst("time").ToUInt32();
      // An equal or older stamp keeps the results already held. FillPresetTree then finds its rows
      // in place, and only the busy state and the selection are refreshed.
      if (stamp > stamp_) TakeScanResults(stamp);
      ShowBusy(false);
      FillPresetTree();
      SelectCurrentPreset();
    } else if (file && result < 0) {
      // Failure is tested before the load branch, so a failed load also ends in a new scan, and
      // the rows are rebuilt from what is on disk.
      if (tree_) tree_->ClearSelection(0, true);
      Rescan();
    } else if (operation == kQvLibrarianLoadPreset) {
      SelectCurrentPreset();
    } else if (file) {
      // A successful save or rename changes what the library lists, so it needs new nodes. The
      // selection returns when that scan finishes.
      Rescan();
    }
  } else if (event.code == kQvEventPresetChanged) {
    SelectCurrentPreset();
  } else if (event.code == kQvEventStepPreset) {
    // 1 steps to the next preset, 0 to the previous.
    StepPreset(event.payload.ToInt32() == 0);
  }
  // The base class receives every event, including those handled above, after this controller has
  // acted on it.
  QvViewController::HandleUIEvent(event);
}
