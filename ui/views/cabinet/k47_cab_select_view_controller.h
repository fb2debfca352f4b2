// K47CabSelectViewController: the cabinet picker, a popup whose grid of
// cabinet pictures chooses the cabinet (parameter 0xB01; an item's id is
// the cabinet value). The cabinet view embeds one, opens it from the
// cabinet's name and steps through its grid with its previous and next
// buttons.
#pragma once

#include <cstdint>

#include "ui/views/popup/k47_popup_view_controller.h"

class K47CabViewController;
class QvVarnholtPluginEditor;
class ZqGridWidget;

class K47CabSelectViewController : public K47PopupViewController {
 public:
  static constexpr const char* kPanel = "panel-cab-selector.xml";
  static constexpr uint32_t kCabinetId = 0xB01;
  // Where the picker opens in the main window: centred on x, top at y.
  static constexpr int32_t kCentreX = 898;
  static constexpr int32_t kTop = 184;

  // owner may be null (no refresh after a choice); not owned.
  K47CabSelectViewController(QvApp* app, K47CabViewController* owner);

  // '!grs' from its grid writes the chosen cabinet, then the base's cases.
  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  void ViewWillAppear() override;
  // Event 31 for 0xB01 re-selects the current cabinet.
  void HandleUIEvent(const QvUIEvent& event) override;

  // The current cabinet's item, without notification.
  void SyncSelection();
  // The previous or next item, with notification (which writes it).
  void StepSelection(bool backwards);
  void ShowPicker();

  ZqGridWidget* GetGrid() const { return grid_; }

 private:
  QvVarnholtPluginEditor* GetEditor() const;

  K47CabViewController* owner_;
  ZqGridWidget* grid_ = nullptr;
};
