// K47IRSelectViewController: one mixer channel's impulse-response picker, a
// popup with a tree of the user IR folder as the librarian last scanned it
// (the mixer view holds that tree). Folders open and close but are never
// selected; choosing a file tells the channel strip (event 10), which
// loads it. The strip creates the picker the first time it appears.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"
#include "gui/widgets/zq_tree_widget.h"
#include "ui/views/popup/k47_popup_view_controller.h"

class FileNode;
class K47MixerViewController;
class QvVarnholtPluginEditor;
class ZqImage;

class K47IRSelectViewController : public K47PopupViewController {
 public:
  static constexpr const char* kPanel = "panel-ir.xml";
  static constexpr uint32_t kTreeId = ZqFourCC("irtr");
  static constexpr uint32_t kFolderImage = 40;
  static constexpr uint32_t kPremiumImage = 53;
  static constexpr int32_t kLeft = 840;
  static constexpr int32_t kTop = 94;
  // Tree item flags: a folder is a disabled (so never selected) item with
  // an expander.
  static constexpr uint32_t kFolderFlags = ZqTreeWidget::kItemDisabled | ZqTreeWidget::kItemExpandable;

  // mixer holds the tree (not owned; may be null); channel 0 or 1.
  K47IRSelectViewController(QvApp* app, K47MixerViewController* mixer, int32_t channel);
  ~K47IRSelectViewController() override;

  // '!osc' chooses the selected file (event 10), '!odc' opens or closes a
  // folder or closes the popup on a file; then the base's cases.
  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // Fills the tree when a scan has finished and its results are free now.
  void ViewWillAppear() override;
  // 13, 31 for the channel's IR, 5 for a preset load or folder scan.
  void HandleUIEvent(const QvUIEvent& event) override;
  void WidgetWillBeDestroyed() override {}

  // Fills an empty tree from the mixer's tree; a filled one stays.
  void BuildTree();
  void AddIRNode(ZqTreeWidget::TREEITEM* parent, FileNode* node);
  // An ".yir" asset (the ending compared byte for byte) whose header says
  // premium.
  static bool IsPremiumIrAsset(const FileNode* node);
  ZqTreeWidget::TREEITEM* FindItemForPath(const QvString& relPath) const;
  // Selects the channel's current IR without telling anyone, or clears.
  void RefreshSelection();
  // Rebuilt, then the current IR revealed and chosen again.
  void RebuildAndReveal();
  // The previous or next file, wrapping, chosen; nothing without files.
  void StepSelection(bool backwards);
  void ShowPicker();

  ZqTreeWidget* GetTree() const { return tree_; }
  int32_t GetChannel() const { return channel_; }
  uint32_t GetItemCount() const { return itemCount_; }

 private:
  QvVarnholtPluginEditor* GetEditor() const;
  // This channel's record's relative path and load result; false when the
  // records cannot be read.
  bool ReadRecord(QvString* relPath, int32_t* result) const;
  // Expands every collapsed ancestor.
  void ExpandAncestors(ZqTreeWidget::TREEITEM* item);

  K47MixerViewController* mixer_;
  ZqTreeWidget* tree_ = nullptr;
  ZqImage* folderIcon_ = nullptr;
  ZqImage* premiumIcon_ = nullptr;
  uint32_t itemCount_ = 0;
  int32_t channel_;
};
