/*
 * Maps a product widget value to a newly constructed widget, with one switch case per value that
 * has a class here. It holds no state and does no look-up by element: the value has to be chosen
 * beforehand, for instance by K47SelectProductWidget. Several values share a class and differ only
 * in a constructor argument. A null result is a normal answer that callers must handle.
 */
#include "ui/factory/k47_build_product_widget.h"

#include "gui/toolkit/core/zq_panel_widget.h"
#include "ui/widgets/k47_animation_widget.h"
#include "ui/widgets/k47_cab_widget.h"
#include "ui/widgets/k47_cycle_push_button.h"
#include "ui/widgets/k47_delay_note_tooltip.h"
#include "ui/widgets/k47_fill_slider_widget.h"
#include "ui/widgets/k47_meter_config.h"
#include "ui/widgets/k47_meter_widget.h"
#include "ui/widgets/k47_midi_learn_toggle.h"
#include "ui/widgets/k47_midi_learn_widget.h"
#include "ui/widgets/k47_popup_panel_widget.h"
#include "ui/widgets/k47_product_colors.h"
#include "ui/widgets/k47_radio_button_widget.h"
#include "ui/widgets/k47_render_disable_view.h"
#include "ui/widgets/k47_status_bar.h"
#include "ui/widgets/k47_tap_tempo_button.h"
#include "ui/widgets/k47_tree_widget.h"
#include "ui/widgets/k47_tuner_needle.h"
#include "ui/widgets/k47_tuner_note.h"
#include "ui/widgets/k47_tuner_note_deviation.h"
#include "ui/widgets/k47_tuner_strobe.h"
#include "ui/widgets/k47_view_selector.h"

// Each call allocates a new object and keeps no pointer to it, so responsibility for its lifetime
// passes to the caller. The id goes unchanged into whichever constructor is chosen.
ZqWidget* K47BuildProductWidget(K47ProductWidget widget, int32_t id) {
  using W = K47ProductWidget;
  switch (widget) {
    case W::kRenderDisableView:
      return new K47RenderDisableView(id);
    case W::kPopupPanel:
      return new K47PopupPanelWidget(id);
    case W::kStatusBar:
      return new K47StatusBar(id);
    case W::kInputMeter:
      return new K47MeterWidget(id, K47MakeMeterConfig(true));
    case W::kOutputMeter:
      return new K47MeterWidget(id, K47MakeMeterConfig(false));
    case W::kDelayNoteTooltip:
      return new K47DelayNoteTooltip(id);
    case W::kCabinet:
      return new K47CabWidget(id);
    case W::kCyclePushButton:
      return new K47CyclePushButton(id);
    case W::kPageRadioButton:
      return new K47RadioButtonWidget(id);
    case W::kViewSelector:
      return new K47ViewSelector(id);
    case W::kFillSliderFromZero:
      // The second argument is what separates the two fill sliders: a literal 0 here, the class's
      // own kFromMinimum constant in the next case.
      return new K47FillSliderWidget(id, 0);
    case W::kFillSliderFromMinimum:
      return new K47FillSliderWidget(id, K47FillSliderWidget::kFromMinimum);
    case W::kTunerNeedle:
      return new K47TunerNeedle(id);
    case W::kTunerNote:
      return new K47TunerNote(id);
    case W::kTunerStrobe:
      return new K47TunerStrobe(id);
    case W::kNoteDeviationFlat:
      return new K47TunerNoteDeviation(id, true);
    case W::kNoteDeviationSharp:
      return new K47TunerNoteDeviation(id, false);
    case W::kTapTempoButton:
      return new K47TapTempoButton(id);
    case W::kTree:
      return new K47TreeWidget(id);
    case W::kAnimation:
      return new K47AnimationWidget(id);
    case W::kMidiLearnSlot:
      return new K47MidiLearnWidget(id);
    case W::kMidiLearnToggle:
      return new K47MidiLearnToggle(id);
    // The braces are required, because a jump to the default label may not pass the initialization
    // of panel in the same scope. This is a plain toolkit panel with all colour components zero,
    // and only its disabled colour is then set.
    case W::kNeedleMiddle: {
      auto* panel = new ZqPanelWidget(id, ZqRect(), ZqColor(0, 0, 0, 0));
      panel->disabledColor = kK47DisabledVeil;
      return panel;
    }
    // Reached by kNone and kThreeWayToggle. An enumerator added without a case also lands here and
    // returns null, and the default label keeps the compiler's usual missing-case warning quiet.
    default:
      // Built by their own parts of the UI as they come: the three-way toggle.
      return nullptr;
  }
}
