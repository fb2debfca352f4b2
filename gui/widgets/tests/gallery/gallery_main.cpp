// zq_gallery: shows the gallery's scenes of widgets, each built by a
// function of its own file (see gallery_scene.h).
//   list                            the scene names, one a line
//   render SCENE OUT.png            headless, on the manual clock, as PNG
//   show SCENE                      in an X11 window: prints "window XID",
//                                   then notifications as JSON lines; a
//                                   line "sync" on stdin is answered
//                                   "synced" once the window has settled,
//                                   any other line or the end quits
//   drive SCENE EVENTS.json OUT.png headless, with the events injected
//                                   (see gallery_events.h); notifications
//                                   as JSON lines, then the picture
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <memory>
#include <string>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "gui/widgets/tests/gallery/gallery_events.h"
#include "gui/widgets/tests/gallery/gallery_notify.h"
#include "gui/widgets/tests/gallery/gallery_scene.h"
#include "gui/widgets/tests/gallery/gallery_skin.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "tools/probe/probe_main.h"

namespace {

// Long enough for what a scene starts at build time to settle.
constexpr uint32_t kSettleMs = 200;

// The toolkit on the checks' fonts with the skin loaded, for one run.
class Session {
 public:
  Session() {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqScrollContainerWidget::Register();
    ok_ = ZqLoadGallerySkin(ZqGallerySkinFolder());
    if (!ok_) std::fprintf(stderr, "the skin folder %s is incomplete\n", ZqGallerySkinFolder());
  }
  ~Session() { ZqToolkitShutdown(); }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

const ZqGalleryScene* Scene(const char* name) {
  const ZqGalleryScene* scene = ZqFindGalleryScene(name);
  if (!scene) std::fprintf(stderr, "no scene '%s'\n", name);
  return scene;
}

void Build(const ZqGalleryScene& scene, ZqRootWidget* root) {
  root->SetVisible(true, false);
  ZqPrintNotifications(root);
  scene.build(root);
  root->Invalidate();
}

std::unique_ptr<ZqWindowPortHeadless> HeadlessScene(const ZqGalleryScene& scene) {
  ZqHeadlessSetClock(1000);
  std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(scene.size.x, scene.size.y);
  if (!port) return nullptr;
  Build(scene, port->GetRootWidget());
  ZqAdvanceTicks(port.get(), kSettleMs);
  return port;
}

bool Dump(const ZqWindowPortHeadless& port, const char* path) {
  if (port.DumpPng(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path);
  return false;
}

int gallery_list(int argc, char**) {
  if (argc != 1) return 2;
  for (const ZqGalleryScene& scene : ZqGalleryScenes()) std::printf("%s\n", scene.name);
  return 0;
}

int gallery_render(int argc, char** argv) {
  if (argc != 3) return 2;
  const ZqGalleryScene* scene = Scene(argv[1]);
  if (!scene) return 2;
  Session session;
  if (!session.ok()) return 1;
  std::unique_ptr<ZqWindowPortHeadless> port = HeadlessScene(*scene);
  if (!port) return 1;
  ZqStopPrintingNotifications(port->GetRootWidget());
  return Dump(*port, argv[2]) ? 0 : 1;
}

int gallery_drive(int argc, char** argv) {
  if (argc != 4) return 2;
  const ZqGalleryScene* scene = Scene(argv[1]);
  if (!scene) return 2;
  Session session;
  if (!session.ok()) return 1;
  std::unique_ptr<ZqWindowPortHeadless> port = HeadlessScene(*scene);
  if (!port) return 1;
  std::string error;
  if (!ZqDriveEvents(port.get(), argv[2], &error)) {
    ZqStopPrintingNotifications(port->GetRootWidget());
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  ZqAdvanceTicks(port.get(), ZqWindowPortBase::kTickMilliseconds);
  ZqStopPrintingNotifications(port->GetRootWidget());
  return Dump(*port, argv[3]) ? 0 : 1;
}

int gallery_show(int argc, char** argv) {
  if (argc != 2) return 2;
  const ZqGalleryScene* scene = Scene(argv[1]);
  if (!scene) return 2;
  Session session;
  if (!session.ok()) return 1;
  const std::string title = std::string("zq_gallery: ") + scene->name;
  std::unique_ptr<ZqWindowPortX11> port =
      ZqWindowPortX11::CreateTopLevel(title.c_str(), scene->size.x, scene->size.y, 0);
  if (!port) {
    std::fprintf(stderr, "no X11 window\n");
    return 1;
  }
  Display* display = port->GetDisplay();
  Build(*scene, port->GetRootWidget());
  auto settle = [&]() {
    for (int i = 0; i < 3; ++i) {
      XSync(display, False);
      port->Dispatch();
    }
    XSync(display, False);
  };
  settle();
  std::printf("window %lu\n", static_cast<unsigned long>(port->GetXWindow()));
  std::fflush(stdout);

  const std::vector<int> fds = port->GetFds();
  for (;;) {
    std::vector<pollfd> polls{{0, POLLIN, 0}};
    for (int fd : fds) polls.push_back({fd, POLLIN, 0});
    poll(polls.data(), polls.size(), static_cast<int>(port->GetTimeoutMs()));
    port->Dispatch();
    if (!(polls[0].revents & (POLLIN | POLLHUP))) continue;
    char buffer[256];
    if (!std::fgets(buffer, sizeof buffer, stdin)) break;
    const std::string line(buffer);
    if (line != "sync\n") break;
    settle();
    std::printf("synced\n");
    std::fflush(stdout);
  }
  ZqStopPrintingNotifications(port->GetRootWidget());
  port.reset();
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"list", "list: the scene names", gallery_list},
    {"render", "render SCENE OUT.png: the scene drawn headless", gallery_render},
    {"show", "show SCENE: the scene in an X11 window; prints 'window XID', waits for a line on stdin",
     gallery_show},
    {"drive", "drive SCENE EVENTS.json OUT.png: the scene headless with the events injected", gallery_drive},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("zq_gallery", kCommands, argc, argv); }
