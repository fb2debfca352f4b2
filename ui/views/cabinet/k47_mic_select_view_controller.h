// K47MicSelectViewController: one mixer channel's microphone picker, a
// popup whose grid chooses the channel's cabinet microphone (0x401 for
// channel 1, 0x501 for channel 2; an item's id is the microphone model).
// The channel strip creates one and opens it from its name field.
#pragma once

#include <cstdint>

#include "ui/views/popup/k47_popup_view_controller.h"

class QvVarnholtPluginEditor;
class ZqGridWidget;

class K47MicSelectViewController : public K47PopupViewController {
 public:
  static constexpr const char* kPanel = "panel-mic-selector.xml";

  // What the picker tells its channel strip after a choice.
  class IOwner {
   public:
    // source: the channel's source parameter as read after the choice (0
    // microphone, 1 impulse response).
    virtual void UpdateSourceDisplay(int32_t source) = 0;

   protected:
    ~IOwner() = default;
  };

  // channel 0 or 1; owner may be null; not owned.
  K47MicSelectViewController(QvApp* app, IOwner* owner, int32_t channel);

  // '!grs' from its grid writes the chosen microphone, then the base's cases.
  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  void ViewWillAppear() override;
  // Event 31 for its own parameter re-selects the current microphone.
  void HandleUIEvent(const QvUIEvent& event) override;

  void SyncSelection();
  void StepSelection(bool backwards);
  // Top-left corner at point (root coordinates).
  void ShowAt(ZqPoint point);

  ZqGridWidget* GetGrid() const { return grid_; }
  uint32_t GetParamId() const { return paramId_; }

 private:
  QvVarnholtPluginEditor* GetEditor() const;

  IOwner* owner_;
  ZqGridWidget* grid_ = nullptr;
  uint32_t paramId_;
};
