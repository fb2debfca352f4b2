// How the window shows the engine's state: page bypasses on the selector,
// undo and redo, the A/B buffers, MIDI activity and the preset name.
#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/core/zq_fill.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "plugin/vst3/shell/preset_records.h"
#include "ui/views/main/k47_main_view_controller.h"
#include "ui/widgets/k47_midi_learn_toggle.h"

namespace {

// A page button's look: the chosen button's fill and its text in either
// state, the hovered fill, the button's own background and border, and its
// label. The colours are the skin's for a page that is on.
struct PageLook {
  ZqColor chosenFill;
  ZqColor stateText;
  ZqColor hoverFill;
  ZqColor background;
  ZqColor label;
};

// In this look the hover fill is slightly lighter than the chosen fill, 69 against 64; in the
// active look the two are the same.
constexpr PageLook kBypassedLook{{64, 64, 64}, {170, 170, 170}, {69, 69, 69}, {48, 48, 48}, {102, 102, 102}};
constexpr PageLook kActiveLook{{89, 75, 68}, {255, 255, 255}, {89, 75, 68}, {61, 51, 47}, {158, 133, 120}};

constexpr ZqColor kStoreNameColor{184, 162, 97};
constexpr ZqColor kNameColor{230, 247, 255};
constexpr uint32_t kCopyFromAImage = 146;
constexpr uint32_t kCopyFromBImage = 145;

// The learn layer shows a copy of the toggle; activity belongs on that one
// while it is up.
K47MidiLearnToggle* LayerToggle(ZqWidget* window) {
  ZqRootWidget* root = window ? window->GetRoot() : nullptr;
  ZqUILayerRootWidget* top = root ? root->GetTopLayer() : nullptr;
  if (!top) return nullptr;
  // The cast gives null when the top layer has no such widget or one of another type, and the
  // caller then falls back to the window's own toggle.
  return dynamic_cast<K47MidiLearnToggle*>(top->FindWidgetById(static_cast<int32_t>(ZqFourCC("mlrn"))));
}

}  // namespace

// The flag means bypassed, not active, so true picks the grey look. A page without a button is
// ignored, which lets callers loop over pages before the selector exists.
void K47MainViewController::RestylePageButton(int32_t page, bool bypassed) {
  ZqRadioButtonWidget* button = selector_ ? selector_->GetButton(page) : nullptr;
  if (!button) return;
  const PageLook& look = bypassed ? kBypassedLook : kActiveLook;
  // The state text stays apart from the chosen fill, so the chosen page's
  // name reads in both looks.
  button->SetFillColor(look.background, false);
  button->SetActiveState(ZqFill(look.chosenFill), look.stateText, look.background, false);
  button->SetHiliteState(ZqFill(look.hoverFill), look.stateText, look.background, false);
  button->SetBorderColor(look.background, false);
  button->Label().SetColor(look.label, false);
  // The setters above are passed false, and this one call redraws the button after all of them.
  button->Invalidate();
}

void K47MainViewController::SetPageBypass(int32_t gesture, int32_t page, bool on) {
  const uint32_t id = kPageBypassBase + static_cast<uint32_t>(page);
  // Only these two gestures change the look and post the event. Any other gesture goes to the
  // editor alone.
  if (gesture == kQvGestureSingle || gesture == kQvGesturePerform) {
    RestylePageButton(page, on);
    PostBypassEvent(kQvEventParameterFromUI, id, on, 0, false);
  }
  TorsaCore_Param_Value v{};
  v.type = 1;
  v.value.b = on ? 1 : 0;
  QvVarnholtPluginEditor* editor = Editor();
  if (!editor || !editor->SetParameter(gesture, static_cast<int32_t>(id), &v)) {
    PostFailure("Failed to bypass view.");
  }
}

// Builds the dictionary that HandleUIEvent reads back by the same keys, so the key names must
// match on both sides. With atOnce the app handles the event before this returns; otherwise it
// goes through Post.
void K47MainViewController::PostBypassEvent(uint32_t code, uint32_t paramId, bool on, int32_t source,
                                            bool atOnce) {
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("value") = QvVariant(on);
  payload.Member("paramID") = QvVariant(paramId);
  payload.Member("source") = QvVariant(source);
  if (!atOnce) return Post(code, payload);
  if (GetApp()) GetApp()->HandleUIEvent(QvUIEvent(code, payload));
}

void K47MainViewController::RefreshBypassToggle(int32_t page) {
  // The page is checked here because it is added to the base as an unsigned number, and a negative
  // one would give an unrelated id.
  if (!bypassToggle_ || page < 0 || page >= kPageCount) return;
  const bool on = ReadBool(kPageBypassBase + static_cast<uint32_t>(page));
  bypassToggle_->SetValue(on ? 1 : 0, kZqNotifyProgramValueChange, true);
}

// Reads every page again from the engine, then sets the toggle for the selected one, so callers
// need not know which page changed.
void K47MainViewController::RefreshPageBypassLooks() {
  for (int32_t page = 0; page < kPageCount; ++page) {
    RestylePageButton(page, ReadBool(kPageBypassBase + static_cast<uint32_t>(page)));
  }
  if (selector_) RefreshBypassToggle(selector_->GetValue());
}

void K47MainViewController::RefreshUndoRedo() {
  int32_t undo = -1;
  int32_t redo = -1;
  // A failed read counts as nothing to undo, whatever it left in the variable, and the button is
  // disabled.
  if (!ReadInt(kQvIdUndoTarget, &undo)) undo = -1;
  if (!ReadInt(kQvIdRedoTarget, &redo)) redo = -1;
  if (undoButton_) undoButton_->SetEnabled(undo != -1, true);
  if (redoButton_) redoButton_->SetEnabled(redo != -1, true);
}

void K47MainViewController::RefreshABButtons() {
  // Starting from 0 means that a failed read can show buffer A as chosen. A value of 1 lights B,
  // and the copy icon then shows copying from B.
  int32_t buffer = 0;
  ReadInt(kQvIdAbSelection, &buffer);
  if (aToggle_) aToggle_->SetValue(buffer == 0 ? 1 : 0, kZqNotifyProgramValueChange, false);
  if (bToggle_) bToggle_->SetValue(buffer == 1 ? 1 : 0, kZqNotifyProgramValueChange, false);
  if (copyButton_) {
    ZqImage* image = ZqImageDB::Instance()->GetImage(buffer == 0 ? kCopyFromAImage : kCopyFromBImage);
    if (image) copyButton_->SetIcon(image, -1, false);
  }
  if (GetWidget()) GetWidget()->Invalidate();
}

void K47MainViewController::SetMidiActivityLook(bool on) {
  // Looked up on every call because the layer can come or go between two activities.
  K47MidiLearnToggle* toggle = LayerToggle(GetWidget());
  if (!toggle) toggle = learnToggle_;
  if (toggle && toggle->SetLearningMarker(on)) toggle->Invalidate();
}

void K47MainViewController::RefreshPresetName() {
  QvVarnholtPluginEditor* editor = Editor();
  if (!presetName_ || !editor) return;
  QvString path;
  QvString name;
  int32_t category = 0;
  int32_t words[3] = {};
  // On a negative result the name already shown stays as it is.
  if (editor->GetPresetInfo(&path, &name, &category, words) < 0) return;
  const bool modified = ReadBool(kQvIdModified);
  // The star goes on a copy for display. A modified preset named Crunch reads Crunch* in italic,
  // and a second refresh does not add another star.
  QvString text = name;
  if (modified) text.Append("*");
  presetName_->SetTextColor(words[1] == 1 ? kStoreNameColor : kNameColor, false);
  ZqTextItem& item = presetName_->TextItem();
  const ZqFont& font = modified ? nameItalic_ : nameFont_;
  // The font is replaced only when its slant has to change, and the text below only when it
  // differs, so a repeated refresh with the same state does neither.
  if (item.GetFont().IsItalic() != font.IsItalic()) presetName_->SetFont(font);
  if (QvString(presetName_->GetText()).NotEquals(text)) {
    presetName_->SetText(text.CStr(), true);
  } else {
    // The colour was set without a redraw, so it needs one here when the text itself is unchanged.
    presetName_->Invalidate();
  }
}
