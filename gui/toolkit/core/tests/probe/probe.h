// The subcommands of zqcore_probe beyond the four-character codes. Each
// lives in its own file with one line in the table in probe_main.cpp.
#pragma once

#include <string>

class ZqMemoryDrawContextCairo;

// The context's pixels as a straight-alpha PNG file.
bool ProbeWriteSnapshot(ZqMemoryDrawContextCairo& context, const std::string& path);

// composite OUT_DIR: an opaque root layer and a half-opaque overlay layer
// over it, as root.png, overlay.png and composite.png; prints the overlay's
// opacity.
int probe_composite(int argc, char** argv);
// offset OUT_DIR: a layer's pixels (source.png) and the window after
// presenting it half a pixel to the right (shifted.png); prints where the
// surface lies and the presented rectangle.
int probe_offset(int argc, char** argv);
// values < CASES: the value arithmetic on each case line.
int probe_values(int argc, char** argv);
// tree OUT_DIR: widget trees drawn into memory contexts, as PNG files.
int probe_tree(int argc, char** argv);
// root OUT_DIR: a 300 x 200 root repainted through its window port, as
// root.png (see probe_root.cpp).
int probe_root(int argc, char** argv);
// easing: every easing curve at 101 points as 'CURVE X VALUE' lines, with
// every digit of the doubles.
int probe_easing(int argc, char** argv);
