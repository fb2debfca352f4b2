#include "ui/widgets/k47_tuner_note.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/widgets/zq_text_widget.h"
#include "ui/widgets/k47_product_colors.h"
#include "ui/widgets/k47_tuner_note_deviation.h"

namespace {

struct Name {
  const char* letter;
  bool flat;
};

constexpr Name kNames[12] = {{"C", false}, {"D", true},  {"D", false}, {"E", true},  {"E", false}, {"F", false},
                             {"G", true},  {"G", false}, {"A", true},  {"A", false}, {"B", true},  {"B", false}};

// Half as bright again, held to a byte.
uint8_t Brighter(uint8_t c) {
  const int32_t v = static_cast<int32_t>(c + c * 0.5 + 0.5);
  return static_cast<uint8_t>(v >= 256 ? 255 : v);
}

template <class T>
T* FindAs(const ZqWidget& parent, const char (&id)[5]) {
  return dynamic_cast<T*>(parent.FindWidgetById(static_cast<int32_t>(ZqFourCC(id))));
}

}  // namespace

const char* K47TunerNoteLetter(int32_t note, bool* flat) {
  if (note < 0 || note > 11) {
    *flat = false;
    return "-";
  }
  *flat = kNames[note].flat;
  return kNames[note].letter;
}

K47TunerNote::K47TunerNote(int32_t id) : ZqPanelWidget(id, ZqRect(), ZqColor(0, 0, 0, 0)) {
  disabledColor = kK47DisabledVeil;
  SetRange(kNoNote, 11, false);
  SetValue(GetValue(), kZqNotifyProgramValueChange, true);
}

void K47TunerNote::SetValue(int32_t value, ZqNotifyCode code, bool redraw) {
  bool flat = false;
  const char* letter = K47TunerNoteLetter(value, &flat);
  if (text_) text_->SetText(letter, true);
  if (flatSign_) flatSign_->SetVisible(flat, true);
  ZqPanelWidget::SetValue(value, code, redraw);
}

void K47TunerNote::OnWindowEvent(uint32_t code) {
  if (code == kZqWindowEventSkinBuilt) {
    text_ = FindAs<ZqTextWidget>(*this, "TEXT");
    if (text_) {
      const ZqColor c = kK47TunerColor;
      text_->SetTextColor(ZqColor{Brighter(c.r), Brighter(c.g), Brighter(c.b), c.a}, true);
    }
    sharp_ = FindAs<K47TunerNoteDeviation>(*this, "SHRP");
    flat_ = FindAs<K47TunerNoteDeviation>(*this, "FLAT");
    flatSign_ = FindWidgetById(static_cast<int32_t>(ZqFourCC("iFLT")));
  }
  ZqPanelWidget::OnWindowEvent(code);
}
