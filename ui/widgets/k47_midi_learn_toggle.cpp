/*
 * Adds a small marker to a toggle. The marker is plain state set by the owner; it is copied along
 * with the toggle and painted last.
 */
#include "ui/widgets/k47_midi_learn_toggle.h"

#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

constexpr ZqColor kMarkerGreen{0x00, 0xFF, 0x00, 0xFF};

}  // namespace

K47MidiLearnToggle::K47MidiLearnToggle(int32_t id) : ZqToggleWidget(id, ZqRect(), nullptr) {}

ZqWidget* K47MidiLearnToggle::Clone(bool deep) const {
  auto* copy = new K47MidiLearnToggle(0);
  copy->CopyFrom(this, deep);
  return copy;
}

void K47MidiLearnToggle::CopyFrom(const ZqWidget* source, bool deep) {
  ZqToggleWidget::CopyFrom(source, deep);
  // A source of another type leaves the marker as it is.
  if (const auto* toggle = dynamic_cast<const K47MidiLearnToggle*>(source)) marker_ = toggle->marker_;
}

void K47MidiLearnToggle::Draw(ZqDrawContext& context, const ZqRect& clip) {
  // The face paints the whole toggle, so the marker goes on top of it.
  ZqToggleWidget::Draw(context, clip);
  if (!marker_ || !IsEnabledInTree(false)) return;
  if (const ZqWidget* parent = GetParent(); parent && !parent->IsEnabledInTree(true)) return;
  context.FillRect(kMarkerRect, kMarkerGreen);
}

bool K47MidiLearnToggle::SetLearningMarker(bool on) {
  // An unchanged marker returns false, so a state reported again and again causes no redraw.
  if (marker_ == on) return false;
  marker_ = on;
  return true;
}
