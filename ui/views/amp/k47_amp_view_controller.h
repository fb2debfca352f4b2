// K47AmpViewController: the amp page. The amp selector picks one of the
// variant's amp rows; each row's panel is loaded into its placeholder the
// first time it is needed and keeps a parameter view of its own. The page
// shows the cabinet's picture, dims while the amp is bypassed and resets
// the model on an Alt-click on a selector button.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "app/framework/qv_view_controller.h"
#include "engine/interface/torsacore.h"

class K47ParamViewController;
class QvVarnholtPluginEditor;
class ZqImageWidget;
class ZqRadioWidget;

class K47AmpViewController : public QvViewController {
 public:
  static constexpr uint32_t kRowCount = 4;

  K47AmpViewController(QvApp* app, ZqWidget* page);

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  void ViewWillAppear() override { RefreshAmp(); }
  // Preset changes and model or cabinet changes of the processor; every
  // loaded panel hears the event after.
  void HandleUIEvent(const QvUIEvent& event) override;

  // The processor's model on the selector and the page, its cabinet's
  // picture, the shown panel's values.
  void RefreshAmp();
  // The panel of model (loaded when first needed) becomes the shown one.
  void ShowAmpPanel(int32_t model);
  void UpdateCabPicture();

  K47ParamViewController* GetCurrent() const { return current_; }
  K47ParamViewController* GetPanelController(uint32_t row) const {
    return row < kRowCount ? panels_[row] : nullptr;
  }
  ZqRadioWidget* GetSelector() const { return selector_; }
  ZqImageWidget* GetCabPicture() const { return cabPicture_; }

 private:
  QvVarnholtPluginEditor* GetEditor() const;
  bool Read(uint32_t id, TorsaCore_Param_Value* out) const;
  void PostModelChangeFailure();
  bool IsSelectorButton(const ZqWidget* widget) const;

  K47ParamViewController* current_ = nullptr;
  K47ParamViewController* panels_[kRowCount] = {};
  ZqImageWidget* cabPicture_ = nullptr;
  ZqRadioWidget* selector_ = nullptr;
  // Between an Alt-press on a selector button and its release.
  bool altPress_ = false;
};
