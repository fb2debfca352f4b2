/*
 * Gives the probe its entry point and the file helpers its subcommands share. main hands the
 * command table and the arguments to iw_probeMain, which returns the exit status. The subcommands
 * use the helpers to load whole files and to write pixels as raw bytes.
 */
#include "gui/toolkit/draw/tests/probe/probe.h"

#include <cstdio>

#include "tools/probe/probe_main.h"

namespace {

const IwProbeCommand kCommands[] = {
    {"decode", "decode PNG OUT: prints 'W H HAS_ALPHA' and writes the straight pixels as RGBA bytes", probe_decode},
    {"bundle", "bundle IMB OUT_PREFIX ID...: per id 'ID W H ROWS COLUMNS HAS_ALPHA' or 'ID null'; pixels to "
               "OUT_PREFIX-ID.rgba",
     probe_bundle},
    {"font", "font [--private FILE]... FACE FAMILY WEIGHT ITALIC SIZE: the resolved face and its metrics as key=value "
             "lines",
     probe_font},
    {"render", "render SCRIPT OUT.png: draws the script's primitives (see probe_render.cpp) and writes the snapshot",
     probe_render},
};

}  // namespace

bool ProbeWriteRgba(const std::string& path, const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> bytes;
  bytes.reserve(pixels.size() * 4);
  for (uint32_t p : pixels) {
    // Shifts fix the byte order whatever the machine's own: 0x80FF4020 is written as FF 40 20 80.
    bytes.push_back(static_cast<uint8_t>(p >> 16));
    bytes.push_back(static_cast<uint8_t>(p >> 8));
    bytes.push_back(static_cast<uint8_t>(p));
    bytes.push_back(static_cast<uint8_t>(p >> 24));
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // because buffered bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

bool ProbeReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
  // fread returns 0 at the end and on an error alike; the stream must be asked which before it is
  // closed.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

int main(int argc, char** argv) { return iw_probeMain("zqdraw_probe", kCommands, argc, argv); }
