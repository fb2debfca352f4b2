/*
 * Creates the engine's own widget for each element type when the delegate supplies none.
 * ZqS_BuildWidget reaches these functions through the element's construct pointer, then applies
 * the common and type-specific attributes, so the values given here are only starting points. The
 * caller owns the new widget until it is attached to a parent.
 */
#include "gui/toolkit/skin/zq_skin_construct.h"

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/draw/zq_font.h"
#include "gui/widgets/zq_image_menu_widget.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_knob_widget.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_scrollable_panel_widget.h"
#include "gui/widgets/zq_slider_widget.h"
#include "gui/widgets/zq_status_bar_widget.h"
#include "gui/widgets/zq_text_edit_widget.h"
#include "gui/widgets/zq_text_menu_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "gui/widgets/zq_up_down_widget.h"
#include "gui/widgets/zq_xy_widget.h"

namespace {

// A placeholder: ZqS_ApplyCommonAttributes sets the real bounds straight after construction.
const ZqRect kUnit(0, 0, 1, 1);
// Colours are written as ARGB; the leading FF makes them opaque.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The text family starts on the skins' default font; the element's text
// group sets the rest.
const ZqFont& SkinFont() {
  // Built on the first call and shared afterwards, so the returned reference stays valid for later
  // widgets.
  static const ZqFont font("Helvetica", kZqFamilyVariable);
  return font;
}
constexpr int32_t kSkinTextSize = 12;

}  // namespace

ZqWidget* ZqS_NewPanel(int32_t id) {
  return new ZqPanelWidget(id);
}
ZqWidget* ZqS_NewScrollablePanel(int32_t id) {
  // Its content comes later, when the build hands a panel child to SetContent.
  return new ZqScrollablePanelWidget(id, kUnit, ZqPoint(1, 1));
}
ZqWidget* ZqS_NewImage(int32_t id) {
  return new ZqImageWidget(id, kUnit, 1.0f, kZqImageNatural);
}
ZqWidget* ZqS_NewImageMenu(int32_t id) {
  return new ZqImageMenuWidget(id, kUnit);
}
ZqWidget* ZqS_NewToggle(int32_t id) {
  return new ZqToggleWidget(id, kUnit, nullptr);
}
ZqWidget* ZqS_NewPushButton(int32_t id) {
  return new ZqPushButtonWidget(id, kUnit);
}
ZqWidget* ZqS_NewRadioButton(int32_t id) {
  // As a child node this widget is kept only beneath a radio group; under any other parent the
  // build deletes it.
  return new ZqRadioButtonWidget(id, kUnit, nullptr);
}
ZqWidget* ZqS_NewRadio(int32_t id) {
  return new ZqRadioWidget(id);
}
ZqWidget* ZqS_NewKnob(int32_t id) {
  return new ZqKnobWidget(id, kUnit);
}
ZqWidget* ZqS_NewSlider(int32_t id) {
  return new ZqSliderWidget(id);
}
ZqWidget* ZqS_NewXY(int32_t id) {
  return new ZqXYWidget(id);
}
ZqWidget* ZqS_NewStatusBar(int32_t id) {
  return new ZqStatusBarWidget(id);
}

// The four text-family functions start from the same font, size and pair of colours: opaque black
// and a default-constructed ZqColor. Change them together to keep the defaults alike.
ZqWidget* ZqS_NewText(int32_t id) {
  return new ZqTextWidget(id, kUnit, SkinFont(), kSkinTextSize, ZqColor::FromArgb(kBlack), ZqColor());
}

ZqWidget* ZqS_NewTextEdit(int32_t id) {
  return new ZqTextEditWidget(id, kUnit, SkinFont(), kSkinTextSize, ZqColor::FromArgb(kBlack), ZqColor());
}

ZqWidget* ZqS_NewNumberTextEdit(int32_t id) {
  return new ZqNumberTextEditWidget(id, kUnit, SkinFont(), kSkinTextSize, ZqColor::FromArgb(kBlack),
                                    ZqColor());
}

ZqWidget* ZqS_NewTextMenu(int32_t id) {
  return new ZqTextMenuWidget(id, kUnit, SkinFont(), kSkinTextSize, ZqColor::FromArgb(kBlack), ZqColor());
}

// Starts in plain black and white. ZqS_ApplyArrowButtons can replace the button, active, hilite
// and border colours from a skin's arrow group.
ZqWidget* ZqS_NewUpDown(int32_t id) {
  return new ZqUpDownWidget(id, kUnit, ZqColor::FromArgb(kBlack), ZqColor::FromArgb(kWhite),
                            ZqColor::FromArgb(kBlack), ZqColor::FromArgb(kBlack), ZqColor::FromArgb(kWhite));
}
