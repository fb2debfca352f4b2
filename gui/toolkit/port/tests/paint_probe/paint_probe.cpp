// A 400 x 300 X11 port with a known tree, for the screenshot checks in
// python: coloured panels with a 2-px border, a picture from the image
// database, and an overlay layer at opacity 128 over the root's layer. A
// second plain window waits off the screen for the check to move over the
// port. Commands come on stdin, one a line:
//   capture PATH   the port's own CaptureRect of the whole window, as PNG
//   sync           the events that came in handled and painted
//   draws          how many times the widgets were drawn so far
//   quit
// Each answer is one line; the first line says "port XID other XID".
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "tools/probe/probe_main.h"

namespace {

int gDraws = 0;

// A panel that counts its draws.
class CountingPanel : public ZqPanelWidget {
 public:
  CountingPanel(int32_t id, const ZqRect& rect, ZqColor fill) : ZqPanelWidget(id, rect, fill) {}
  void Draw(ZqDrawContext& context, const ZqRect& clip) override {
    ++gDraws;
    ZqPanelWidget::Draw(context, clip);
  }
};

// A widget showing a picture unscaled at its top-left corner.
class PictureWidget : public ZqWidget {
 public:
  PictureWidget(int32_t id, const ZqRect& rect, ZqImage* picture)
      : ZqWidget(id, rect, ZqColor(0, 0, 0, 0), nullptr), picture_(picture) {}
  bool IsOpaque() const override { return true; }
  void Draw(ZqDrawContext& context, const ZqRect&) override {
    ++gDraws;
    context.DrawImageAt(picture_, ZqPoint(), 0, 1.0f);
  }

 private:
  ZqImage* picture_;
};

struct DataAccess : ZqWidget {
  static ZqWidgetData& Of(ZqWidget& widget) { return *(widget.*(&DataAccess::data_)); }
};

constexpr uint32_t kPictureId = 4242;

// 80 x 80: yellow on the left, light blue on the right.
bool AddPicture(const ZqTempFolder& folder) {
  std::vector<uint32_t> pixels(80 * 80);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) pixels[static_cast<size_t>(y * 80 + x)] = x < 40 ? 0xFFFAC814u : 0xFF1478FAu;
  }
  ZqTestBundleEntry entry;
  entry.id = kPictureId;
  entry.data = ZqEncodePng(pixels, 80, 80);
  const std::string path = folder.File("probe.imb");
  if (!ZqWriteFile(path, ZqBuildBundle({entry}))) return false;
  ZqImageDB::Instance()->AddBundle(path.c_str());
  return ZqImageDB::Instance()->GetImage(kPictureId) != nullptr;
}

bool WritePng(ZqImage* image, const char* path) {
  const ZqPoint size = image->PixelSize();
  const std::vector<uint8_t> png =
      ZqEncodePng(image->Pixels(), static_cast<uint32_t>(size.x), static_cast<uint32_t>(size.y));
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

void Answer(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

int probe_window(int argc, char**) {
  if (argc != 1) return 2;
  ZqUseTestFonts();
  ZqToolkitInit(0);
  ZqTempFolder folder;
  if (!AddPicture(folder)) return 1;
  std::unique_ptr<ZqWindowPortX11> port = ZqWindowPortX11::CreateTopLevel("paint probe", 400, 300, 0);
  if (!port) return 1;
  Display* display = port->GetDisplay();

  ZqRootWidget* root = port->GetRootWidget();
  root->SetVisible(true, false);
  auto* left = new CountingPanel(1, ZqRect(10, 10, 190, 140), ZqColor(200, 40, 40, 255));
  left->SetBorderColor(ZqColor(240, 240, 240, 255), false);
  left->SetBorderWidth(2, false);
  root->AddChild(left, false);
  auto* right = new CountingPanel(2, ZqRect(210, 10, 390, 140), ZqColor(40, 160, 60, 255));
  root->AddChild(right, false);
  root->AddChild(new PictureWidget(3, ZqRect(20, 160, 100, 240), ZqImageDB::Instance()->GetImage(kPictureId)),
                 false);

  ZqBackingLayer* rootLayer = port->CreateBackingLayer(kZqLayerRoot, root, nullptr);
  DataAccess::Of(*root).backingLayer = rootLayer;
  rootLayer->EnsureTiles();
  root->GetBaseLayer()->AddChild(rootLayer);
  // The overlay's own root: see-through, holding one panel.
  ZqWidget overlay(100, ZqRect(0, 0, 400, 300), ZqColor(0, 0, 0, 0), nullptr);
  overlay.AddChild(new CountingPanel(101, ZqRect(150, 100, 300, 220), ZqColor(30, 30, 220, 255)), false);
  ZqBackingLayer* overlayLayer = port->CreateBackingLayer(kZqLayerOverlay, &overlay, nullptr);
  DataAccess::Of(overlay).backingLayer = overlayLayer;
  overlayLayer->EnsureTiles();
  overlayLayer->SetOpacity(128);
  rootLayer->AddChild(overlayLayer);

  // The other window: plain white, off the screen until the check moves it.
  const int screen = DefaultScreen(display);
  const Window other = XCreateSimpleWindow(display, RootWindow(display, screen), 2000, 2000, 200, 150, 0, 0,
                                           WhitePixel(display, screen));
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  XChangeWindowAttributes(display, other, CWOverrideRedirect, &attributes);
  XMapRaised(display, other);

  root->Invalidate();
  auto settle = [&]() {
    for (int i = 0; i < 3; ++i) {
      XSync(display, False);
      port->Dispatch();
    }
    XSync(display, False);
  };
  settle();
  Answer("port " + std::to_string(port->GetXWindow()) + " other " + std::to_string(other));

  std::vector<int> fds = port->GetFds();
  std::string line;
  for (;;) {
    std::vector<pollfd> polls;
    polls.push_back({0, POLLIN, 0});
    for (int fd : fds) polls.push_back({fd, POLLIN, 0});
    poll(polls.data(), polls.size(), 10);
    port->Dispatch();
    if (!(polls[0].revents & (POLLIN | POLLHUP))) continue;
    char buffer[512];
    if (!std::fgets(buffer, sizeof buffer, stdin)) break;
    line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line == "quit") break;
    if (line == "sync") {
      settle();
      Answer("synced");
    } else if (line == "draws") {
      Answer(std::to_string(gDraws));
    } else if (line.rfind("capture ", 0) == 0) {
      ZqImage* image = port->CaptureRect(ZqRect(0, 0, 400, 300));
      const bool ok = image && WritePng(image, line.c_str() + 8);
      if (image) image->Release();
      Answer(ok ? "captured" : "failed");
    } else {
      Answer("unknown");
    }
  }
  XDestroyWindow(display, other);
  DataAccess::Of(overlay).backingLayer = nullptr;
  delete overlayLayer;
  port.reset();
  ZqToolkitShutdown();
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"window", "(commands on stdin) a painted X11 port for screenshots", probe_window},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("zqport_paint_probe", kCommands, argc, argv); }
