// The controllers the main view builds its parts with. The cabinet/IR mixer
// page and the preset browser share the app's librarian.
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "ui/views/amp/k47_amp_view_controller.h"
#include "ui/views/bars/k47_io_bar_view_controller.h"
#include "ui/views/bars/k47_toolbar_view_controller.h"
#include "ui/views/effects/k47_fx_view_controller.h"
#include "ui/views/main/k47_main_view_controller.h"
#include "ui/views/mixer/k47_mixer_view_controller.h"
#include "ui/views/presets/k47_preset_view_controller.h"
#include "ui/views/tempo/k47_tempo_view_controller.h"
#include "ui/views/tuner/k47_popup_tuner_view_controller.h"

namespace {

// Maps a placeholder's four-letter id to the controller for that part, and returns null for an id
// it doesn't know. The two effects pages share one class and differ in the last argument, 0 or 1.
// The mixer branch reads the librarian from app, so app must not be null there.
QvViewController* MakeForPlaceholder(QvVarnholtApp* app, ZqWidget* panel, uint32_t placeholder) {
  if (placeholder == ZqFourCC("iobr")) return new K47IOBarViewController(app, panel);
  if (placeholder == ZqFourCC("tlbr")) return new K47ToolbarViewController(app, panel);
  if (placeholder == ZqFourCC("v1vp")) return new K47FXViewController(app, panel, 0);
  if (placeholder == ZqFourCC("v2vp")) return new K47AmpViewController(app, panel);
  if (placeholder == ZqFourCC("v3vp")) return new K47MixerViewController(app, panel, app->GetLibrarian());
  if (placeholder == ZqFourCC("v4vp")) return new K47FXViewController(app, panel, 1);
  return nullptr;
}

// Unlike the mixer branch above, this copes with a null app and then passes a null librarian.
QvViewController* MakeBrowser(QvVarnholtApp* app) {
  return new K47PresetViewController(app, app ? app->GetLibrarian() : nullptr);
}
QvViewController* MakeTuner(QvVarnholtApp* app) { return new K47PopupTunerViewController(app); }
QvViewController* MakeTempo(QvVarnholtApp* app, ZqWidget* tempo) { return new K47TempoViewController(app, tempo); }

}  // namespace

// Built on the first call and shared by all callers until the program ends. The entries go by
// position, and since browser and tuner have the same signature, swapping them would still
// compile.
const K47MainViewChildren& K47DefaultMainViewChildren() {
  static const K47MainViewChildren children{MakeForPlaceholder, MakeBrowser, MakeTuner, MakeTempo};
  return children;
}
