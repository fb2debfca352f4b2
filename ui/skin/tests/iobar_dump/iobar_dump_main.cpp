// Loads the IO bar panel of the built Vorn resource folder through the
// product's widget factory into a headless window, gives its meters the
// product's bar pictures, shows the input at -6 dB with its clip flag and
// the output at -30 dB, writes the window as "iobar.png" into the folder
// given and prints, as JSON, where a check should probe: each meter's first
// bar element, lamp and label strip in window pixels, with the strip's
// pixels for -36 and -12 dB.
#include <cstdio>
#include <memory>
#include <string>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "ui/factory/varnholt_widget_factory.h"
#include "ui/skin/testing/product_skin_session.h"
#include "ui/widgets/k47_clip_element.h"
#include "ui/widgets/k47_meter_element.h"
#include "ui/widgets/k47_meter_labels.h"
#include "ui/widgets/k47_meter_well.h"
#include "ui/widgets/k47_meter_widget.h"

namespace {

int32_t Id(const char (&text)[5]) {
  return static_cast<int32_t>(ZqFourCC(text));
}

std::string Rect(const ZqRect& r) {
  return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "]";
}

std::string Describe(K47MeterWidget* meter, float dB) {
  K47MeterWell* well = meter->GetWell(0);
  K47MeterLabels* labels = meter->GetLabels();
  return "{\"dB\": " + std::to_string(dB) + ", \"element\": " + Rect(well->GetElement()->GetRectInRoot()) +
         ", \"lamp\": " + Rect(well->GetClipLamp()->GetRectInRoot()) +
         ", \"strip\": " + Rect(labels->GetRectInRoot()) + ", \"zone\": [" +
         std::to_string(labels->Pixels(-36.0f)) + ", " + std::to_string(labels->Pixels(-12.0f)) + "]}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !K47StartProductSkin()) return 2;
  int status = 1;
  {
    VarnholtWidgetFactory factory{QvString(K47TestSkinFolder().c_str())};
    factory.SetSkinLoader(K47PanelLoader());
    ZqHeadlessSetClock(1000);
    std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(1200, 48);
    ZqRootWidget* root = port ? port->GetRootWidget() : nullptr;
    int32_t error = 1;
    ZqWidget* bar = root ? factory.LoadPanel("app-iobar.xml", root, &error) : nullptr;
    auto* input = bar ? dynamic_cast<K47MeterWidget*>(bar->FindWidgetById(Id("imtr"))) : nullptr;
    auto* output = bar ? dynamic_cast<K47MeterWidget*>(bar->FindWidgetById(Id("omtr"))) : nullptr;
    if (input && output) {
      root->SetVisible(true, false);
      ZqImageDB* images = ZqImageDB::Instance();
      input->SetBarImages(images->GetImage(kK47InputMeterStereoImage),
                          images->GetImage(kK47InputMeterMonoImage), ZqColor());
      output->SetBarImages(images->GetImage(kK47OutputMeterStereoImage),
                           images->GetImage(kK47OutputMeterMonoImage), ZqColor());
      for (uint32_t channel = 0; channel < 2; ++channel) {
        input->SetChannelLevel(channel, -6.0f, true);
        output->SetChannelLevel(channel, -30.0f, false);
      }
      root->Invalidate();
      ZqHeadlessAdvanceClock(10);
      port->RunPending();
      const std::string png = std::string(argv[1]) + "/iobar.png";
      if (port->DumpPng(png.c_str())) {
        std::printf("{\"png\": \"%s\",\n \"input\": %s,\n \"output\": %s}\n", png.c_str(),
                    Describe(input, -6.0f).c_str(), Describe(output, -30.0f).c_str());
        status = 0;
      }
    } else {
      std::fprintf(stderr, "IO bar not loaded (%d) or its meters missing\n", error);
    }
  }
  K47StopProductSkin();
  return status;
}
