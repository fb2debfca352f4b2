// The widgets' probe, through which checks in python see the text layout.
//   wrap FACE SIZE WIDTH   the text on stdin wrapped as a multi-line text
//                          item wraps it: one line of output per line
//   parse                  each line on stdin read as a number field reads
//                          it: "1 %.17g" when taken, "0" when refused
//   format                 each line on stdin a float (C99 hex), printed as
//                          a number field prints it without a formatter
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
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

int probe_parse(int argc, char**) {
  if (argc != 1) return 2;
  std::string line;
  while (std::getline(std::cin, line)) {
    double number = 0.0;
    if (ZqParseNumber(line.c_str(), &number)) {
      std::printf("1 %.17g\n", number);
    } else {
      std::printf("0\n");
    }
  }
  return 0;
}

int probe_format(int argc, char**) {
  if (argc != 1) return 2;
  std::string line;
  while (std::getline(std::cin, line)) {
    char text[32];
    ZqFormatNumber(std::strtof(line.c_str(), nullptr), text);
    std::printf("%s\n", text);
  }
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"wrap", "wrap FACE SIZE WIDTH: the text on stdin, one wrapped line a line", probe_wrap},
    {"parse", "parse: each line on stdin read as a number field reads it", probe_parse},
    {"format", "format: each line on stdin (a C99 hex float) printed as a number field prints it", probe_format},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("zqwidgets_probe", kCommands, argc, argv); }
