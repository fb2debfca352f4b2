// Process-wide drawing defaults the toolkit's start-up sets from its options
// word (bit 0x1000: antialiasing off by default).
#pragma once

void ZqSetAntialiasOffByDefault(bool off);
bool ZqAntialiasOffByDefault();
