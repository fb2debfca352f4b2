// K47CabViewController: the cabinet area of the cabinet/mixer page ('cabv').
// It shows the chosen cabinet (name and pictures), each mixer channel's
// microphone as a thumb on a two-axis pad over the speaker (x the
// microphone's position from the centre to the edge, y its distance) with
// its stand following it, and per channel a pair of readouts of position
// and distance, into which a value can be typed, while the pointer is over
// that channel's pad. It owns the cabinet picker and steps through it with
// its previous and next buttons; the picker, whose grid decodes every
// cabinet picture, is built when first opened or stepped. Channel 1 is the left side ("L" ids),
// channel 2 the right; a channel playing an impulse response hides its
// microphone.
//
// Nothing is bound from a control table: every widget is bound by hand.
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/toolkit/draw/zq_rect.h"
#include "ui/tables/k47_cab_tables.h"
#include "ui/views/cabinet/k47_cab_select_view_controller.h"
#include "ui/views/param/k47_param_view_controller.h"

class K47CabWidget;
class ZqImageWidget;
class ZqTextWidget;
class ZqXYWidget;

class K47CabViewController : public K47ParamViewController {
 public:
  static constexpr uint32_t kCabinetId = K47CabSelectViewController::kCabinetId;
  static constexpr uint32_t kSourceIds[2] = {0x400, 0x500};
  static constexpr uint32_t kMicIds[2] = {0x401, 0x501};
  static constexpr uint32_t kPositionIds[2] = {0x402, 0x502};
  static constexpr uint32_t kDistanceIds[2] = {0x403, 0x503};
  static constexpr uint32_t kAngleIds[2] = {0x404, 0x504};
  // A pad's axes: position 1/100 per step, distance a quarter inch per
  // step from 12 inches down to 1.
  static constexpr int32_t kPositionSteps = 100;
  static constexpr int32_t kDistanceSteps = 44;
  // The readouts' float property: the dustcap edge's normalised position.
  static constexpr uint32_t kDustProperty = ZqFourCC("dust");
  // Pair edits of a pad: position and distance as one gesture.
  static constexpr int32_t kPairBegin = 7;
  static constexpr int32_t kPairPerform = 8;
  static constexpr int32_t kPairEnd = 9;

  // Over the page's 'cabv' (not owned).
  K47CabViewController(QvApp* app, ZqWidget* widget);
  ~K47CabViewController() override;

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  void ViewWillAppear() override;
  void ViewWillDisappear() override;
  // 13 hides the readouts and refreshes; 31 for a channel's or the
  // cabinet's parameter refreshes; then the base's handling.
  void HandleUIEvent(const QvUIEvent& event) override;
  void OnTimerFired(YqBasicTimer2* timer) override;
  void WidgetWillBeDestroyed() override;

  // Everything read again: cabinet, sources, microphones, placements.
  void RefreshCabinet();
  // Channel 0's or 1's readout pair shown, or (-1) the shown pair hidden,
  // at once or after the hover delay.
  void ShowMicControls(int32_t channel, bool delayed);
  // The cabinet's default to the engine, then a refresh whatever came back.
  void ResetCabinet();
  void SetUpMicPad(ZqXYWidget* pad, bool left);
  // The thumb's travel area on a pad (pad coordinates) from the speaker
  // marker; empty without the marker or the pads.
  ZqRect GetPadTravelRect(bool left, uint32_t markerId) const;

  // The formatters of the pads and readouts (32-byte output). The position
  // reads the widget's 'dust' property (0 when absent).
  static int32_t FormatMicPosition(float value, bool withUnit, char* out, ZqWidget* widget, void* userData);
  static int32_t FormatMicDistance(float value, bool withUnit, char* out, ZqWidget* widget, void* userData);
  static const K47CabRecord* FindCabRecord(int32_t value) { return K47FindCabRecord(value); }
  static const K47MicRecord* FindMicRecord(int32_t modelId) { return K47FindMicRecord(modelId); }
  static const char* GetMicName(int32_t modelId) { return K47GetMicName(modelId); }
  static bool IsAltOnly(uint8_t modifiers) { return modifiers == kZqModAlt; }

  // Builds the picker when it is not built yet.
  K47CabSelectViewController& GetPicker();
  bool HasPicker() const { return picker_ != nullptr; }
  int32_t GetShownChannel() const { return shownChannel_; }
  YqBasicTimer2* GetReadoutTimer() const { return readoutTimer_; }
  ZqXYWidget* GetPad(int32_t channel) const { return pads_[channel]; }
  const int32_t* GetStandOffsets() const { return standOffsets_; }
  const int32_t* GetAngleOffsets() const { return angleOffsets_; }

 private:
  enum Readout { kPositionL = 0, kPositionR = 1, kDistanceL = 2, kDistanceR = 3 };

  ZqWidget* Find(const char (&id)[5]) const;
  ZqWidget* PositionReadout(int32_t channel) const {
    return readouts_[channel == 0 ? kPositionL : kPositionR];
  }
  ZqWidget* DistanceReadout(int32_t channel) const {
    return readouts_[channel == 0 ? kDistanceL : kDistanceR];
  }
  // 0 or 1 for a pad, else -1; the same for readouts.
  int32_t PadChannel(const ZqWidget* widget) const;
  int32_t ReadoutChannel(const ZqWidget* widget) const;
  void MeasureStandOffsets(int32_t channel);
  void RefreshChannel(int32_t channel, const K47CabRecord* cab, bool usesIR);
  // The readouts and the stand follow the pad's values.
  void FollowPad(int32_t channel);
  // The pad's position and distance as one pair edit.
  void WritePad(int32_t channel, ZqNotifyCode code);
  // A readout's typed value to its parameter and onto its pad.
  void WriteReadout(ZqWidget* readout, ZqNotifyCode code);
  void ResetPlacement(int32_t channel);
  void StepCabinet(bool backwards);
  void OpenPicker();
  void SetReadoutsVisible(int32_t channel, bool visible);
  // A value from the processor; 0 when it cannot be read.
  TorsaCore_Param_Value Read(uint32_t id) const;
  int32_t ReadInt(uint32_t id) const;
  float ReadFloat(uint32_t id) const;
  bool Write(int32_t gesture, uint32_t id, float value) const;

  ZqWidget* cabLabel_ = nullptr;     // 'CLAB'
  ZqWidget* micLabel_ = nullptr;     // 'MNCC'
  ZqTextWidget* cabName_ = nullptr;  // 'MNUC'
  std::unique_ptr<K47CabSelectViewController> picker_;
  K47CabWidget* picture_ = nullptr;  // 'CABI'
  ZqXYWidget* pads_[2] = {};         // 'MICL', 'MICR'
  ZqImageWidget* stands_[2] = {};    // 'STNL', 'STNR'
  int32_t standOffsets_[4] = {};     // left x, left y, right x, right y
  int32_t angleOffsets_[4] = {};
  int32_t shownChannel_ = -1;
  ZqWidget* readouts_[4] = {};  // 'PPSL', 'PPSR', 'PDSL', 'PDSR'
  // Each pad's travel area while the cabinet has no marker to follow.
  ZqRect travel_[2];
  bool haveTravel_[2] = {};
  ZqWidget* gestureControl_ = nullptr;
  // The readout pair's hide delay: a timer of its own, as the base's hover
  // timer is stopped whenever the pointer enters a widget without a field.
  YqBasicTimer2* readoutTimer_ = nullptr;
};
