// probe bundle IMB OUT_PREFIX ID...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/tests/probe/probe.h"
#include "gui/toolkit/draw/zq_image_db.h"

int probe_bundle(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bundle IMB OUT_PREFIX ID...\n");
    return 2;
  }
  if (!ZqGraphicsStartup()) return 1;
  ZqImageDB* db = ZqImageDB::Instance();
  db->AddBundle(argv[1]);
  int status = 0;
  for (int i = 3; i < argc; ++i) {
    // Base 0 accepts decimal as well as 0x ids.
    const auto id = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 0));
    // The image is borrowed from the database, so it is not released here.
    ZqImage* image = db->GetImage(id);
    if (!image) {
      std::printf("%u null\n", id);
      // An unknown id is an answer, not an error: the status stays as it was.
      continue;
    }
    std::printf("%u %d %d %u %u %d\n", id, image->PixelSize().x, image->PixelSize().y, image->Rows(),
                image->Columns(), image->HasAlpha() ? 1 : 0);
    if (!ProbeWriteRgba(std::string(argv[2]) + "-" + std::to_string(id) + ".rgba", image->Pixels())) status = 1;
  }
  // The database goes down while the graphics runtime is still up, after the last use of its
  // images.
  ZqImageDB::Shutdown();
  ZqGraphicsShutdown();
  return status;
}
