// K47TunerNote ('NOTE' inside 'TUNR'): the tuner's note name. Its value
// (-1..11, -1 for no note) picks a letter for the 'TEXT' child and shows
// the flat sign 'iFLT' for the five flat notes; the flat and sharp
// indicators 'FLAT' and 'SHRP' sit inside it for the tuner's view to set.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"

class K47TunerNoteDeviation;
class ZqTextWidget;

// The letter of a note index 0..11 ("C", "D" flat, ... "B"); "-" and no
// flat for anything else.
const char* K47TunerNoteLetter(int32_t note, bool* flat);

class K47TunerNote : public ZqPanelWidget {
 public:
  static constexpr int32_t kNoNote = -1;

  explicit K47TunerNote(int32_t id);

  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override;
  void OnWindowEvent(uint32_t code) override;

  ZqTextWidget* GetText() const { return text_; }
  K47TunerNoteDeviation* GetSharp() const { return sharp_; }
  K47TunerNoteDeviation* GetFlat() const { return flat_; }
  ZqWidget* GetFlatSign() const { return flatSign_; }

 private:
  ZqTextWidget* text_ = nullptr;
  K47TunerNoteDeviation* sharp_ = nullptr;
  K47TunerNoteDeviation* flat_ = nullptr;
  ZqWidget* flatSign_ = nullptr;
};
