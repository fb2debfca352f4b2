// probe font [--private FILE]... FACE FAMILY WEIGHT ITALIC SIZE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/toolkit/draw/font_resolver.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/tests/probe/probe.h"

namespace {

const char* StepName(ZqFontStep step) {
  switch (step) {
    case ZqFontStep::kPrivate:
      return "private";
    case ZqFontStep::kInstalled:
      return "installed";
    default:
      return "fallback";
  }
}

}  // namespace

int probe_font(int argc, char** argv) {
  std::vector<const char*> privates;
  int at = 1;
  // An option counts only with a value behind it. A lone trailing --private stays at argv[at] and
  // is caught by the argument count below.
  while (at + 1 < argc && std::strcmp(argv[at], "--private") == 0) {
    privates.push_back(argv[at + 1]);
    at += 2;
  }
  // For "font --private a.ttf Arial 0 2 0 12", at ends on 3 and argc is 8, which leaves the five
  // values.
  if (argc - at != 5) {
    std::fprintf(stderr, "usage: font [--private FILE]... FACE FAMILY WEIGHT ITALIC SIZE\n");
    return 2;
  }
  if (!ZqGraphicsStartup()) return 1;
  int status = 0;
  for (const char* file : privates) {
    // Files are added before the font is resolved, so the lookup can find them. A refused file
    // does not end the loop, so each refused one is named, but it does prevent the lookup.
    if (!ZqAddPrivateFontFile(file)) {
      std::fprintf(stderr, "font: %s not accepted\n", file);
      status = 1;
    }
  }
  ZqFont font(argv[at], std::atoi(argv[at + 1]), std::atoi(argv[at + 2]));
  font.italic = std::atoi(argv[at + 3]);
  ZqResolvedFont r;
  if (status == 0 && ZqResolveFont(font, std::atoi(argv[at + 4]), &r)) {
    std::printf("lookedUp=%s\nstep=%s\nfamily=%s\nfile=%s\nindex=%d\nbold=%d\nitalic=%d\n", r.face.lookedUp.c_str(),
                StepName(r.face.step), r.face.family.c_str(), r.face.file.c_str(), r.face.index, r.face.bold ? 1 : 0,
                r.face.italic ? 1 : 0);
    std::printf("ascent=%.6f\ndescent=%.6f\nlineSpacing=%.6f\n", r.ascent, r.descent, r.lineSpacing);
  } else if (status == 0) {
    std::printf("unresolved\n");
    // Status 3 sets a font without a match apart from a refused file, which gives 1.
    status = 3;
  }
  ZqGraphicsShutdown();
  return status;
}
