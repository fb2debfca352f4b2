// K47MidiLearnToggle: the editor's learn-mode switch ('mlrn'). While the
// processor reports that it is learning, its marker shows as a green square
// on the switch's left.
#pragma once

#include "gui/widgets/zq_toggle_widget.h"

class K47MidiLearnToggle : public ZqToggleWidget {
 public:
  // Where the marker sits, in the toggle's coordinates.
  static constexpr ZqRect kMarkerRect{3, 9, 18, 18};

  explicit K47MidiLearnToggle(int32_t id);

  ZqWidget* Clone(bool deep) const override;
  // The marker travels with the copy, so that the switch shown on the learn
  // layer looks like the editor's.
  void CopyFrom(const ZqWidget* source, bool deep) override;
  // The toggle's face, then the marker over it while the marker is set and
  // the toggle and its parent are enabled.
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;

  // Whether it changed; the caller redraws.
  bool SetLearningMarker(bool on);
  bool HasLearningMarker() const { return marker_; }

 private:
  bool marker_ = false;
};
