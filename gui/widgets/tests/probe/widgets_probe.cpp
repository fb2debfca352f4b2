// The widgets' probe, through which checks in python see the text layout.
//   wrap FACE SIZE WIDTH   the text on stdin wrapped as a multi-line text
//                          item wraps it: one line of output per line
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/widgets/zq_text_layout.h"
#include "gui/widgets/zq_text_newlines.h"
#include "tools/probe/probe_main.h"

namespace {

int probe_wrap(int argc, char** argv) {
  if (argc != 4) return 2;
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  text.resize(ZqTextNormalizeNewlines(text.data()));
  ZqUseTestFonts();
  if (!ZqGraphicsStartup()) return 1;
  int status = 1;
  {
    std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
    if (context) {
      context->SetFont(ZqFont(argv[1]), std::atoi(argv[2]));
      ZqTextLayout layout;
      ZqLayOutText(*context, text, true, std::atoi(argv[3]), &layout);
      for (const ZqTextLine& line : layout.lines) {
        std::printf("%s\n", text.substr(line.start, line.length).c_str());
      }
      status = 0;
    }
  }
  ZqGraphicsShutdown();
  return status;
}

const IwProbeCommand kCommands[] = {
    {"wrap", "wrap FACE SIZE WIDTH: the text on stdin, one wrapped line a line", probe_wrap},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("zqwidgets_probe", kCommands, argc, argv); }
