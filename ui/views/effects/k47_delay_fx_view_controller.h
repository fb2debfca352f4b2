// K47DelayFXViewController: the parameter view of a stereo delay unit
// (groups 0x3100, 0x3200, 0x3400). The mode switch enables the right half,
// each side's sync selector swaps its time knob for a note-value knob, and
// while the link switch is on the right half shows the left half's time,
// sync and note.
//
// The generated delay panels give the sync selectors and the link as
// toggles or knobs, so those are taken as any value-holding widget.
#pragma once

#include "ui/views/param/k47_param_view_controller.h"

class ZqKnobWidget;

class K47DelayFXViewController : public K47ParamViewController {
 public:
  K47DelayFXViewController(QvApp* app, ZqWidget* panel, uint32_t groupBase, const K47ControlRow* rows,
                           uint32_t rowCount);

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  void HandleUIEvent(const QvUIEvent& event) override;

  // The right half (and the spread) enabled by mode and the output's
  // channels.
  void ApplyMode(int32_t mode);
  // One side's time or note knob by its sync type (0 free, 1 to 3 notes).
  void ApplySync(bool left, int32_t type);

  ZqKnobWidget* GetTimeKnob(bool left) const { return left ? leftTime_ : rightTime_; }
  ZqKnobWidget* GetNoteKnob(bool left) const { return left ? leftNote_ : rightNote_; }
  ZqWidget* GetSyncSelector(bool left) const { return left ? leftSync_ : rightSync_; }
  ZqWidget* GetLinkSwitch() const { return link_; }

 private:
  bool IsLinked() const;
  bool IsSyncButton(const ZqWidget* widget) const;
  void FollowLink(ZqWidget* sender);

  ZqKnobWidget* leftTime_ = nullptr;
  ZqKnobWidget* rightTime_ = nullptr;
  ZqKnobWidget* leftNote_ = nullptr;
  ZqKnobWidget* rightNote_ = nullptr;
  ZqWidget* leftSync_ = nullptr;
  ZqWidget* rightSync_ = nullptr;
  ZqKnobWidget* spread_ = nullptr;
  ZqWidget* link_ = nullptr;
  ZqWidget* mode_ = nullptr;
};
