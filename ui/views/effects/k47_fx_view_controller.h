// K47FXViewController: the stompbox page (mode 0, one pedal per pedal slot
// of the variant) and the post-effect page (mode 1, two units). Each slot's
// panel replaces its placeholder once, at construction, with a parameter
// view of its own (the stereo delays get K47DelayFXViewController); the
// page dims while its section is bypassed (0xC00, 0xC03).
//
// UI thread only.
#pragma once

#include <cstdint>

#include "app/framework/qv_view_controller.h"

class K47ParamViewController;
class QvVarnholtPluginEditor;

class K47FXViewController : public QvViewController {
 public:
  static constexpr uint32_t kMaxSlots = 4;
  static constexpr uint8_t kStompboxes = 0;
  static constexpr uint8_t kPostEffects = 1;

  K47FXViewController(QvApp* app, ZqWidget* page, uint8_t mode);

  void ViewWillAppear() override { Refresh(); }
  void HandleUIEvent(const QvUIEvent& event) override;
  bool QueryCommandState(uint32_t, QvCommandState*) override { return true; }

  // Every slot's values, then the page's veil from its section bypass.
  void Refresh();

  // The slots of the page's table: the variant's pedals or its two posts.
  uint32_t GetSlotCount() const;
  K47ParamViewController* GetSlot(uint32_t index) const {
    return index < kMaxSlots ? slots_[index] : nullptr;
  }
  uint32_t GetBypassId() const;

 private:
  void LoadPedals();
  QvVarnholtPluginEditor* GetEditor() const;
  void SetDimmed(bool dimmed);

  K47ParamViewController* slots_[kMaxSlots] = {};
  uint8_t mode_;
};
