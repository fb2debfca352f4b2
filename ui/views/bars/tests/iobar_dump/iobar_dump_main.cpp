// The IO bar as its controller shows it: the shared "app-iobar.xml" on the
// view rig with a K47IOBarViewController, the bridge's status record at
// input -6 dB with both clip flags and output -30 dB, a few 10 ms ticks,
// then the window written as "iobar.png" into the folder given. Prints,
// as JSON, where a check should probe: each meter's first bar element,
// lamp and label strip in window pixels, with the strip's pixels for -36
// and -12 dB.
#include <cstdio>
#include <string>

#include "plugin/vst3/shell/le_fields.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/bars/k47_io_bar_view_controller.h"
#include "ui/views/bars/k47_status_meters.h"
#include "ui/widgets/k47_clip_element.h"
#include "ui/widgets/k47_meter_element.h"
#include "ui/widgets/k47_meter_labels.h"
#include "ui/widgets/k47_meter_well.h"
#include "ui/widgets/k47_meter_widget.h"

namespace {

constexpr float kInputDb = -6.0f;
constexpr float kOutputDb = -30.0f;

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

void WriteEntry(uint8_t* record, uint32_t at, float dB, bool clip) {
  QvLe::PutI32(record + at, 2);
  QvLe::PutF32(record + at + 4, dB);
  QvLe::PutF32(record + at + 8, dB);
  record[at + 12] = record[at + 13] = clip ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  K47ViewRig rig;
  if (!rig.IsReady()) return 2;
  ZqWidget* panel = rig.LoadPanel("app-iobar.xml");
  if (!panel) return 1;
  auto* controller = new K47IOBarViewController(&rig.App(), panel);
  rig.SetRootController(controller);
  K47MeterWidget* input = controller->GetInputMeter();
  K47MeterWidget* output = controller->GetOutputMeter();
  if (!input || !output) {
    std::fprintf(stderr, "the IO bar has no meters\n");
    return 1;
  }
  uint8_t* record = rig.Bridge().Status().bytes;
  WriteEntry(record, kK47StatusInputMeterAt, kInputDb, true);
  WriteEntry(record, kK47StatusOutputMeterAt, kOutputDb, false);
  rig.Tick(50);
  const std::string png = std::string(argv[1]) + "/iobar.png";
  if (!rig.Port()->DumpPng(png.c_str())) return 1;
  std::printf("{\"png\": \"%s\",\n \"input\": %s,\n \"output\": %s}\n", png.c_str(),
              Describe(input, kInputDb).c_str(), Describe(output, kOutputDb).c_str());
  return 0;
}
