// K47MixerViewController: the cabinet/mixer page ("app-view-cabir-mixer.xml").
// It creates the page's cabinet view, its two channel strips and its room,
// EQ and master sections, has the librarian scan the user IR folder and
// holds the scanned tree that both strips' IR pickers show, and veils the
// page while the page's section is switched off (0xC02).
//
// UI thread only; scans run on the librarian's thread and are taken over
// only when their results are free at once.
#pragma once

#include <cstdint>

#include "app/framework/qv_view_controller.h"

class FileNode;
class K47CabMixerChannelViewController;
class K47CabViewController;
class K47ParamViewController;
class QvVarnholtLibrarianWorker;

class K47MixerViewController : public QvViewController {
 public:
  static constexpr uint32_t kSectionOnId = 0xC02;

  // widget: the page (not owned); librarian: the app's (not owned; may be
  // null, then no tree is ever shown).
  K47MixerViewController(QvApp* app, ZqWidget* widget, QvVarnholtLibrarianWorker* librarian);
  // The adopted tree given back to the librarian (waits for a running
  // scan, as the tree must be freed); then the children go.
  ~K47MixerViewController() override;

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  void ViewWillAppear() override;
  // 5 for a newer folder scan adopts it; 24 for 0xC02 veils or unveils.
  void HandleUIEvent(const QvUIEvent& event) override;

  // The librarian's newest tree, when its results are free now; both IR
  // pickers' trees are emptied first. A busy librarian adopts nothing: the
  // running scan's own finish event brings its tree.
  void AdoptIRScanResults(uint32_t stamp);

  FileNode* GetIRTree() const { return irTree_; }
  uint32_t GetAdoptedStamp() const { return adoptedStamp_; }
  QvVarnholtLibrarianWorker* GetLibrarian() const { return librarian_; }
  K47CabViewController* GetCabView() const { return cabView_; }
  K47CabMixerChannelViewController* GetStrip(int32_t channel) const { return strips_[channel == 1 ? 1 : 0]; }
  K47ParamViewController* GetRoom() const { return room_; }
  K47ParamViewController* GetEq() const { return eq_; }
  K47ParamViewController* GetMaster() const { return master_; }

 private:
  void SetVeiled(bool off);

  QvVarnholtLibrarianWorker* librarian_;
  FileNode* irTree_ = nullptr;
  uint32_t adoptedStamp_ = 0;
  K47CabViewController* cabView_ = nullptr;
  K47CabMixerChannelViewController* strips_[2] = {};
  K47ParamViewController* room_ = nullptr;
  K47ParamViewController* eq_ = nullptr;
  K47ParamViewController* master_ = nullptr;
};
