// The cabinet view as pictures: the real cabinet/mixer page on the view
// rig, painted on a black page into PNGs for a check that reads them back
// with ImageMagick. Prints, as JSON, where the check should look.
#include <cstdio>
#include <memory>
#include <string>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_xy_widget.h"
#include "tools/probe/probe_main.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/cabinet/k47_cab_view_controller.h"

namespace {

constexpr ZqColor kBlack(0, 0, 0, 255);

std::string Rect(const ZqRect& r) {
  return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "]";
}

// ids: four characters each, one after another.
void Hide(K47ViewRig& rig, const char* ids) {
  for (; ids[0] && ids[1] && ids[2] && ids[3]; ids += 4) {
    const auto code = static_cast<uint32_t>(static_cast<uint8_t>(ids[0])) << 24 |
                      static_cast<uint32_t>(static_cast<uint8_t>(ids[1])) << 16 |
                      static_cast<uint32_t>(static_cast<uint8_t>(ids[2])) << 8 | static_cast<uint8_t>(ids[3]);
    if (ZqWidget* w = rig.Find(static_cast<int32_t>(code))) w->SetVisible(false, true);
  }
}

bool Dump(K47ViewRig& rig, const std::string& path) {
  rig.Root()->Invalidate();
  rig.Step();
  return rig.Port()->DumpPng(path.c_str());
}

// The thumb's frame alone at (0, 0) on black, in its own window.
bool DumpThumb(ZqImage* strip, int32_t frame, const std::string& path, ZqPoint* size) {
  if (!strip) return false;
  *size = strip->FrameSize();
  std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(size->x, size->y);
  if (!port) return false;
  ZqRootWidget* root = port->GetRootWidget();
  root->SetFillColor(kBlack, false);
  auto* picture = new ZqImageWidget(1, ZqRect(0, 0, size->x, size->y), 1.0f, 0);
  picture->SetImage(strip, false);
  picture->SetValue(frame, 0, false);
  root->AddChild(picture, false);
  root->SetVisible(true, false);
  root->Invalidate();
  ZqHeadlessAdvanceClock(10);
  port->RunPending();
  const bool ok = port->DumpPng(path.c_str());
  root->RemoveChild(picture, false);
  delete picture;
  return ok;
}

int Dump(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  K47ViewRig rig;
  if (!rig.IsReady()) return 1;
  ZqWidget* page = rig.LoadPanel("app-view-cabir-mixer.xml");
  ZqWidget* cabv = page ? page->FindWidgetById(static_cast<int32_t>(ZqFourCC("cabv"))) : nullptr;
  if (!cabv) return 1;
  auto* pageController =
      new K47ParamViewController(&rig.App(), page, K47ParamViewController::kNoGroup, nullptr, 0);
  auto* view = new K47CabViewController(&rig.App(), cabv);
  pageController->AddChild(view);
  rig.SetRootController(pageController);
  rig.Root()->SetFillColor(kBlack, false);
  page->SetFillColor(kBlack, false);
  view->ViewWillAppear();

  // The left thumb somewhere off its ends, alone over black.
  rig.Bridge().SetValue(0x402, K47Float(0.37f));
  rig.Bridge().SetValue(0x403, K47Float(5.0f));
  view->RefreshCabinet();
  Hide(rig, "CABIMICRSTNLSTNRCLABMNCCMNUCPCABNCAB");
  ZqXYWidget* pad = view->GetPad(0);
  const ZqRect padAt = pad->GetRectRelativeTo(nullptr);
  const ZqRect travel = pad->GetPadRect();
  const int32_t x = pad->GetXValueWidget()->GetValue();
  const int32_t y = pad->GetYValueWidget()->GetValue();
  // Predicted: the pad's margin plus the value's pixel offset on each axis
  // (y grows upwards from the travel area's bottom).
  const ZqPoint spot(padAt.left + travel.left + pad->XValueToPixel(x),
                     padAt.top + travel.bottom - pad->YValueToPixel(y));
  const ZqPoint hot = pad->GetThumbHotSpot();
  if (!Dump(rig, folder + "/thumb_page.png")) return 1;
  ZqPoint thumbSize;
  if (!DumpThumb(pad->GetThumbImage(), pad->GetThumbFrame(), folder + "/thumb_alone.png", &thumbSize))
    return 1;

  // The cabinet picture alone, with neither channel and with channel 1 on
  // an impulse response.
  if (ZqWidget* picture = rig.Find("CABI")) picture->SetVisible(true, true);
  view->RefreshCabinet();
  Hide(rig, "MICLMICRSTNLSTNR");
  if (!Dump(rig, folder + "/cab_none.png")) return 1;
  rig.Bridge().SetValue(0x400, K47Int(1));
  view->RefreshCabinet();
  Hide(rig, "MICRSTNR");
  if (!Dump(rig, folder + "/cab_left_ir.png")) return 1;

  std::printf(
      "{\"thumb_page\": \"%s/thumb_page.png\", \"thumb_alone\": \"%s/thumb_alone.png\",\n"
      " \"pad\": %s, \"spot\": [%d, %d], \"hot_spot\": [%d, %d], \"thumb_size\": [%d, %d],\n"
      " \"cab_none\": \"%s/cab_none.png\", \"cab_left_ir\": \"%s/cab_left_ir.png\", \"picture\": %s}\n",
      folder.c_str(), folder.c_str(), Rect(padAt).c_str(), spot.x, spot.y, hot.x, hot.y, thumbSize.x,
      thumbSize.y, folder.c_str(), folder.c_str(),
      Rect(rig.Find("CABI")->GetRectRelativeTo(nullptr)).c_str());
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"dump", "<folder>: the cabinet area's PNGs there, and where to look as JSON", Dump},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_ui_cabinet_probe", kCommands, argc, argv);
}
