#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"

namespace {

constexpr uint32_t kDownKey = 0xff54;
constexpr uint32_t kUpKey = 0xff52;

// A 400 x 300 window and a menu of 40 rows of 20 px (two with submenus of
// five rows), at most 10 rows tall.
class MenuWindow {
 public:
  MenuWindow() {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqScrollContainerWidget::Register();
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(400, 300);
    port_->GetRootWidget()->SetVisible(true, false);
    port_->GetRootWidget()->Invalidate();
    port_->RunPending();
    menu_ = std::make_unique<ZqPopupMenuWidget>(1, 160, 200, 20, 3, ZqFont("Liberation Sans"), 12,
                                                ZqColor(230, 228, 220), ZqColor(48, 51, 57), ZqColor(20, 20, 24),
                                                ZqColor(240, 190, 90));
    for (int32_t i = 0; i < 40; ++i) {
      const uint32_t flags = i == 5 || i == 20 ? uint32_t{ZqPopupMenuWidget::kItemSubmenu} : 0u;
      ZqPopupMenuWidget::MENUITEM* item =
          menu_->InsertItem(-1, ("Preset " + std::to_string(i + 1)).c_str(), nullptr, 0, i, flags);
      if (item->submenu) {
        for (int32_t k = 0; k < 5; ++k) item->submenu->InsertItem(-1, "Variation", nullptr, 0, 100 + k, 0);
      }
    }
  }
  ~MenuWindow() {
    menu_.reset();
    port_.reset();
    ZqSetScrollContainerCreator(nullptr);
    ZqToolkitShutdown();
  }
  void Open() { menu_->PopupInRoot(port_->GetRootWidget(), nullptr, ZqPoint(40, 40), 0, 0, -1); }
  ZqWindowPortHeadless& Port() { return *port_; }
  ZqPopupMenuWidget& Menu() { return *menu_; }

 private:
  std::unique_ptr<ZqWindowPortHeadless> port_;
  std::unique_ptr<ZqPopupMenuWidget> menu_;
};

// Opening: the placement, the modal layer, the menu's scroll layout and the
// first paint of the window with it. Closing runs untimed.
void MenuOpen(benchmark::State& state) {
  {
    MenuWindow window;
    for (auto _ : state) {
      window.Open();
      window.Port().RunPending();
      state.PauseTiming();
      window.Menu().Close(false);
      window.Port().RunPending();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(MenuOpen)->Unit(benchmark::kMicrosecond);

// The hilite one row down or up by key: the two rows repainted and the
// change presented.
void MenuHiliteStep(benchmark::State& state) {
  {
    MenuWindow window;
    window.Open();
    window.Port().RunPending();
    window.Port().InjectKey(true, kDownKey);
    window.Port().InjectKey(false, kDownKey);
    window.Port().RunPending();
    bool down = false;
    for (auto _ : state) {
      down = !down;
      const uint32_t key = down ? kDownKey : kUpKey;
      window.Port().InjectKey(true, key);
      window.Port().InjectKey(false, key);
      window.Port().RunPending();
    }
    if (window.Menu().GetHiliteIndex() < 0) state.SkipWithError("no hilite");
    window.Menu().Close(false);
  }
}
BENCHMARK(MenuHiliteStep)->Unit(benchmark::kMicrosecond);

}  // namespace
