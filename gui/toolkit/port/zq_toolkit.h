// The toolkit's process-wide start-up and shut-down, counted because every
// plug-in instance of a process starts it: the options word, the graphics
// runtime, the X connection the first X11 port opens, and the ports that
// belong to their windows rather than to a caller.
#pragma once

#include <cstdint>

class ZqWindowPortBase;

// Always true. The first start stores options (0x1000 also turns
// antialiasing off by default) and starts the graphics runtime; later
// starts only count.
bool ZqToolkitInit(uint32_t options);
// The last shut-down deletes the window-owned ports, frees the image
// database, shuts the graphics runtime down (unless option 0x100) and
// closes the X connection.
void ZqToolkitShutdown();
int32_t ZqToolkitStartCount();

// A port that lives as long as its window, made by ZqCreateChildWindow,
// ZqAttachWindow or a top-level's creation: it stays allocated (detached,
// posting false) after its window dies, so that threads holding it never
// post into freed memory, and goes at the last shut-down.
void ZqAdoptWindowPort(ZqWindowPortBase* port);

// The separator of file paths.
char ZqGetPathSeparator();
