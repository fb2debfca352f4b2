// K47PresetViewController: the preset browser ("panel-preset.xml"). It
// shows the factory and user preset libraries as one tree ('pstr'), has
// the librarian load the preset the user picks, keeps the loaded preset
// selected, and steps to the previous or next preset on request. The
// folders are scanned by the application's librarian, which reports
// through UI events 3 and 5; while a scan runs the busy note ('plop')
// stands in place of the list ('pslp').
//
// UI thread only.
#pragma once

#include <cstdint>

#include "app/framework/qv_view_controller.h"
#include "foundation/qv_array.h"
#include "foundation/qv_string.h"
#include "ui/widgets/k47_tree_widget.h"

class FileNode;
class QvVarnholtLibrarianWorker;
class ZqImage;

class K47PresetViewController : public QvViewController {
 public:
  typedef ZqTreeWidget::TREEITEM Item;

  static constexpr const char* kPanelFile = "panel-preset.xml";
  // Icons of the skin's image bundle.
  static constexpr uint32_t kFactoryFolderImage = 39;
  static constexpr uint32_t kUserFolderImage = 40;
  static constexpr uint32_t kMarketPresetImage = 53;
  // Tree item flags of a folder: not selectable, always with an expander.
  static constexpr uint32_t kFolderFlags = ZqTreeWidget::kItemDisabled | ZqTreeWidget::kItemExpandable;
  // A market preset's header is read only from files up to this size; a
  // real one is a few tens of kilobytes.
  static constexpr int64_t kMaxMarketPresetBytes = int64_t{4} << 20;

  // Loads the panel (owned) and asks librarian (the application's, not
  // owned; may be null) for a first scan.
  K47PresetViewController(QvApp* app, QvVarnholtLibrarianWorker* librarian);
  // Gives the scan results back to the librarian and the icons up.
  ~K47PresetViewController() override;

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  void ViewWillAppear() override {}
  void HandleUIEvent(const QvUIEvent& event) override;
  bool QueryCommandState(uint32_t, QvCommandState*) override { return true; }
  void WidgetWillBeDestroyed() override;

  // Both scanned trees as items, factory first; nothing while the tree has
  // items or a result is missing.
  void FillPresetTree();
  // The preset loaded now selected and in view; no selection when it is in
  // neither tree.
  void SelectCurrentPreset();
  // The previous (backwards) or next preset, wrapping round and skipping
  // folders, selected, shown and loaded.
  void StepPreset(bool backwards);
  void ShowBusy(bool busy);
  // The librarian's latest trees in place of those held.
  void TakeScanResults(uint32_t stamp);
  void Rescan();

  // The item whose node has path, factory tree first; or null.
  Item* FindItemForPath(const QvString& path) const;
  // A file with the variant's market-preset extension whose container
  // header marks a premium store preset.
  static bool IsMarketPreset(const FileNode* node);
  // name without an extension of at most 6 characters after its last '.'.
  static QvString ItemText(const QvString& name);

  K47TreeWidget* GetTree() const { return tree_; }
  ZqWidget* GetListElement() const { return list_; }
  ZqWidget* GetBusyElement() const { return busy_; }
  FileNode* GetScanResult(uint32_t index) const { return index < 2 ? results_[index] : nullptr; }
  uint32_t GetScanStamp() const { return stamp_; }
  uint32_t GetItemCount() const { return itemCount_; }

 private:
  void AddPresetNodes(Item* parent, FileNode* node, ZqImage* folderIcon, ZqImage* presetIcon);
  // Loads the selected preset and closes the browser (event 11).
  void LoadSelected(Item* item);
  bool IsPreset(const Item* item) const { return item && !(item->flags & ZqTreeWidget::kItemExpandable); }
  void ReleaseResults();
  static ZqImage* HeldImage(uint32_t id);

  K47TreeWidget* tree_ = nullptr;
  QvVarnholtLibrarianWorker* librarian_;  // not owned
  ZqImage* userFolderIcon_ = nullptr;
  ZqImage* factoryFolderIcon_ = nullptr;
  ZqImage* marketIcon_ = nullptr;
  ZqWidget* list_ = nullptr;
  ZqWidget* busy_ = nullptr;
  QvArray<FileNode*> results_;
  bool holdsResults_ = false;
  uint32_t stamp_ = 0;  // the librarian's millisecond timer
  uint32_t itemCount_ = 0;
};
