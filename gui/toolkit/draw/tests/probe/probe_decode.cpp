// probe decode PNG OUT
#include <cstdio>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/tests/probe/probe.h"
#include "gui/toolkit/draw/zq_image.h"

int probe_decode(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: decode PNG OUT\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  // Read before the runtime starts, so this failure has nothing to shut down.
  if (!ProbeReadFile(argv[1], &bytes)) {
    std::fprintf(stderr, "decode: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!ZqGraphicsStartup()) return 1;
  // One row and one column make the whole picture a single frame.
  ZqImage* image = ZqImage::CreateFromMemory(bytes.data(), bytes.size(), 1, 1);
  int status = 0;
  if (!image) {
    std::printf("null\n");
    // Status 3 means the image was refused, apart from 1 for a failure around it and 2 for wrong
    // usage.
    status = 3;
  } else {
    std::printf("%d %d %d\n", image->PixelSize().x, image->PixelSize().y, image->HasAlpha() ? 1 : 0);
    if (!ProbeWriteRgba(argv[2], image->Pixels())) status = 1;
    // This function owns the image and gives it up before the runtime ends.
    image->Release();
  }
  ZqGraphicsShutdown();
  return status;
}
