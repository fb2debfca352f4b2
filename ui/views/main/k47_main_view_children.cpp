// The controllers the main view builds its parts with. The preset browser
// waits for the app's librarian; the cabinet/IR mixer page for its view.
#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "ui/views/amp/k47_amp_view_controller.h"
#include "ui/views/bars/k47_io_bar_view_controller.h"
#include "ui/views/bars/k47_toolbar_view_controller.h"
#include "ui/views/effects/k47_fx_view_controller.h"
#include "ui/views/main/k47_main_view_controller.h"
#include "ui/views/param/k47_param_view_controller.h"
#include "ui/views/tempo/k47_tempo_view_controller.h"
#include "ui/views/tuner/k47_popup_tuner_view_controller.h"

namespace {

QvViewController* MakeForPlaceholder(QvVarnholtApp* app, ZqWidget* panel, uint32_t placeholder) {
  if (placeholder == ZqFourCC("iobr")) return new K47IOBarViewController(app, panel);
  if (placeholder == ZqFourCC("tlbr")) return new K47ToolbarViewController(app, panel);
  if (placeholder == ZqFourCC("v1vp")) return new K47FXViewController(app, panel, 0);
  if (placeholder == ZqFourCC("v2vp")) return new K47AmpViewController(app, panel);
  if (placeholder == ZqFourCC("v4vp")) return new K47FXViewController(app, panel, 1);
  // The cabinet/IR mixer page's own controller comes with the mixer view.
  return new K47ParamViewController(app, panel, K47ParamViewController::kNoGroup, nullptr, 0);
}

QvViewController* MakeTuner(QvVarnholtApp* app) { return new K47PopupTunerViewController(app); }
QvViewController* MakeTempo(QvVarnholtApp* app, ZqWidget* tempo) { return new K47TempoViewController(app, tempo); }

}  // namespace

const K47MainViewChildren& K47DefaultMainViewChildren() {
  static const K47MainViewChildren children{MakeForPlaceholder, nullptr, MakeTuner, MakeTempo};
  return children;
}
