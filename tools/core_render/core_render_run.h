// One render of core_render, in the program linked with the variant's
// record: the input through a QvPluginProcessor2 in host blocks, the output
// written and what came of it printed.
#pragma once

#include "tools/core_render/core_render_options.h"

// -> the exit status: 0, or 1 with a message on stderr.
int RunCoreRender(const CoreRenderOptions& o);
