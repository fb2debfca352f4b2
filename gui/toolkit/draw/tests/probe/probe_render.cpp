// probe render SCRIPT OUT.png
//
// Draws a script of named primitives into a memory context and writes the
// snapshot (straight RGBA) as PNG, so that python can compare it with images
// it computes. The first line is "size W H"; then one operation a line, its
// arguments separated by blanks (colours as 0xAARRGGBB; a text argument is
// the rest of the line); '#' starts a comment line. "measure TEXT" prints the
// width MeasureText gives, one line each.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/tests/probe/probe.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

namespace {

// Reads one script line from left to right. Once a read fails the stream stays failed and later
// numbers come back as 0, so a single Ok() after the last argument covers the whole line.
struct Line {
  std::istringstream in;
  explicit Line(const std::string& text) : in(text) {}
  int32_t Int() {
    // Goes through long long so that unsigned values also parse: 4294967295 becomes -1 here and
    // turns back into the same bits where a caller casts to uint32_t.
    long long v = 0;
    in >> v;
    return static_cast<int32_t>(v);
  }
  float Float() {
    double v = 0;
    in >> v;
    return static_cast<float>(v);
  }
  ZqColor Color() {
    std::string s;
    in >> s;
    // Base 0 understands the 0x prefix. A word that is no number yields 0 without failing the
    // stream; a missing word does fail it.
    return ZqColor::FromArgb(static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 0)));
  }
  std::string Word() {
    std::string s;
    in >> s;
    return s;
  }
  ZqRect Rect() {
    // Separate declarators are evaluated in order, while the order of function arguments is not
    // fixed. Run reads into locals before its drawing calls for the same reason.
    const int32_t l = Int(), t = Int(), r = Int(), b = Int();
    return {l, t, r, b};
  }
  ZqPoint Point() {
    const int32_t x = Int(), y = Int();
    return {x, y};
  }
  std::string Rest() {
    std::string s;
    std::getline(in, s);
    // Drops just the blank that separates the text from the argument before it; further leading
    // blanks belong to the text.
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
  }
  bool Ok() const { return !in.fail(); }
};

// Owns the images a script uses and releases them at the end, so a file drawn many times is
// decoded once. It must be destroyed before the graphics runtime shuts down.
class Images {
 public:
  ~Images() {
    for (auto& [name, image] : images_) image->Release();
  }
  ZqImage* Get(const std::string& file, uint32_t rows, uint32_t columns) {
    // The grid is part of the key because it is fixed when the image is created: "a.png#1x1" and
    // "a.png#2x3" are separate images.
    const std::string key = file + "#" + std::to_string(rows) + "x" + std::to_string(columns);
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!ProbeReadFile(file, &bytes)) return nullptr;
    ZqImage* image = ZqImage::CreateFromMemory(bytes.data(), bytes.size(), rows, columns);
    // A failed decode is not stored, so a later request tries the file again.
    if (image) images_[key] = image;
    return image;
  }

 private:
  std::map<std::string, ZqImage*> images_;
};

// Carries out one operation whose name has already been taken from the line. Most branches draw
// and then fall through to the argument check at the end; those that read to the end of the line
// return true early, because running out of input is normal for them. False ends the script.
bool Run(ZqDrawContext& dc, Images& images, const std::string& op, Line& a) {
  if (op == "aa") {
    dc.SetAntialias(a.Int() != 0);
  } else if (op == "offset") {
    const float x = a.Float(), y = a.Float();
    dc.SetPixelOffset(x, y);
  } else if (op == "origin") {
    dc.SetOrigin(a.Point());
  } else if (op == "translate") {
    dc.Translate(a.Point());
  } else if (op == "fillrect") {
    const ZqRect r = a.Rect();
    dc.FillRect(r, a.Color());
  } else if (op == "drawrect") {
    const ZqRect r = a.Rect();
    const ZqColor c = a.Color();
    dc.DrawRect(r, c, a.Float());
  } else if (op == "line") {
    const ZqPoint p = a.Point(), q = a.Point();
    const ZqColor c = a.Color();
    dc.DrawLine(p, q, c, a.Float());
  } else if (op == "polygon" || op == "fillpolygon") {
    const ZqColor c = a.Color();
    const float w = op == "polygon" ? a.Float() : 0;
    std::vector<ZqPoint> points;
    // Takes points until a read fails, which is how the list ends: "0 0 10 0 10 10" gives three.
    // The failed pair, even one with a valid x, is not added.
    for (;;) {
      const ZqPoint p = a.Point();
      if (!a.Ok()) break;
      points.push_back(p);
    }
    if (op == "polygon") {
      dc.DrawPolygon(points.data(), static_cast<int32_t>(points.size()), c, w);
    } else {
      dc.FillPolygon(points.data(), static_cast<int32_t>(points.size()), c);
    }
    return true;
  } else if (op == "roundrect") {
    const ZqRect r = a.Rect();
    const ZqColor c = a.Color();
    const float w = a.Float();
    const int32_t radius = a.Int();
    dc.DrawRoundRect(r, c, w, radius, static_cast<uint32_t>(a.Int()));
  } else if (op == "fillroundrect") {
    const ZqRect r = a.Rect();
    const ZqColor c = a.Color();
    const int32_t radius = a.Int();
    dc.FillRoundRect(r, c, radius, static_cast<uint32_t>(a.Int()));
  } else if (op == "ellipse") {
    const ZqRect r = a.Rect();
    const ZqColor c = a.Color();
    dc.DrawEllipse(r, c, a.Float());
  } else if (op == "fillellipse") {
    const ZqRect r = a.Rect();
    dc.FillEllipse(r, a.Color());
  } else if (op == "arc") {
    const ZqRect r = a.Rect();
    const float start = a.Float(), sweep = a.Float();
    const ZqColor c = a.Color();
    dc.DrawArc(r, start, sweep, c, a.Float());
  } else if (op == "bezier") {
    const ZqPoint s = a.Point(), e = a.Point(), c1 = a.Point(), c2 = a.Point();
    const ZqColor c = a.Color();
    dc.DrawBezier(s, e, c1, c2, c, a.Float());
  } else if (op == "gradient") {
    const ZqRect r = a.Rect();
    const ZqPoint s = a.Point(), e = a.Point();
    const int32_t n = a.Int();
    std::vector<ZqColor> colors;
    for (int32_t i = 0; i < n; ++i) colors.push_back(a.Color());
    std::vector<float> positions;
    // Positions are optional. For three colours, three numbers are passed on; with fewer the count
    // differs from n and the call gets null instead.
    for (int32_t i = 0; i < n; ++i) {
      const float p = a.Float();
      if (!a.Ok()) break;
      positions.push_back(p);
    }
    dc.FillRectGradient(r, s, e, colors.data(),
                        positions.size() == static_cast<size_t>(n) ? positions.data() : nullptr, n);
    return true;
  } else if (op == "clear") {
    dc.Clear(a.Rect());
  } else if (op == "pixel") {
    const ZqPoint p = a.Point();
    dc.SetPixel(p, a.Color());
  } else if (op == "image" || op == "imagescaled" || op == "imagerot") {
    const std::string file = a.Word();
    if (op == "image") {
      const ZqPoint at = a.Point();
      const int32_t frame = a.Int();
      const float opacity = a.Float();
      // The grid comes last in the line but is needed to fetch the image, so the draw call waits
      // until every argument is read.
      const int32_t rows = a.Int(), columns = a.Int();
      dc.DrawImageAt(images.Get(file, rows, columns), at, frame, opacity);
    } else if (op == "imagescaled") {
      const ZqRect r = a.Rect();
      const int32_t frame = a.Int();
      const float opacity = a.Float();
      const int32_t rows = a.Int(), columns = a.Int();
      dc.DrawImage(images.Get(file, rows, columns), r, frame, opacity);
    } else {
      const ZqPoint d = a.Point(), p = a.Point();
      const float degrees = a.Float(), opacity = a.Float();
      // A rotated image has no frame argument, so the file is loaded as a single frame.
      dc.DrawImageTransformed(images.Get(file, 1, 1), d, p, degrees, opacity);
    }
  } else if (op == "font") {
    const int32_t size = a.Int(), weight = a.Int();
    // Size and weight come before the face because the name is the rest of the line and may hold
    // blanks: "font 12 2 Some Sans". The 0 is the family.
    dc.SetFont(ZqFont(a.Rest(), 0, weight), size);
    return true;
  } else if (op == "text") {
    const ZqPoint p = a.Point();
    const ZqColor c = a.Color();
    const std::string text = a.Rest();
    dc.DrawText(p, text.c_str(), static_cast<int32_t>(text.size()), c);
    // An empty text makes the final read fail at the end of the line. Returning here lets "text 0
    // 0 0xFF000000" draw an empty string without being reported as malformed.
    return true;
  } else if (op == "textex") {
    const ZqPoint p = a.Point();
    const ZqColor c = a.Color();
    const int32_t limit = a.Int(), trim = a.Int(), ellipsis = a.Int();
    const std::string text = a.Rest();
    dc.DrawTextEx(p, text.c_str(), static_cast<int32_t>(text.size()), c, limit, trim, ellipsis != 0);
    return true;
  } else if (op == "measure") {
    const std::string text = a.Rest();
    std::printf("%d\n", dc.MeasureText(text.c_str(), static_cast<int32_t>(text.size())));
    return true;
  } else if (op == "clip") {
    // Stays in force for the following lines until a "pop".
    dc.PushClipRect(a.Rect());
  } else if (op == "exclude") {
    dc.PushExcludeRect(a.Rect());
  } else if (op == "pop") {
    dc.PopState();
  } else if (op == "begin") {
    // The path lives in the context between script lines: "begin" starts it, "lineto", "arcto" and
    // "bezierto" extend it, and "stroke" or "fill" draws it.
    dc.BeginPath(a.Point());
  } else if (op == "lineto") {
    dc.LineTo(a.Point());
  } else if (op == "arcto") {
    const ZqRect r = a.Rect();
    const float start = a.Float(), sweep = a.Float();
    dc.ArcTo(r, start, sweep);
  } else if (op == "bezierto") {
    const ZqPoint e = a.Point(), c1 = a.Point(), c2 = a.Point();
    dc.BezierTo(e, c1, c2);
  } else if (op == "stroke") {
    const ZqColor c = a.Color();
    const float w = a.Float();
    dc.StrokePath(c, w, a.Int() != 0);
  } else if (op == "fill") {
    dc.FillPath(a.Color());
  } else {
    std::fprintf(stderr, "render: unknown operation %s\n", op.c_str());
    return false;
  }
  // Checked after the call, so a short line has already drawn with zeros for what was missing.
  // That does not reach the output, since a false result keeps the snapshot from being written.
  if (!a.Ok()) {
    std::fprintf(stderr, "render: bad arguments for %s\n", op.c_str());
    return false;
  }
  return true;
}

}  // namespace

int probe_render(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: render SCRIPT OUT.png\n");
    return 2;
  }
  std::ifstream script(argv[1]);
  std::string text;
  // The first line is read and checked before the graphics runtime starts, so the early returns
  // need no shutdown.
  if (!script || !std::getline(script, text)) {
    std::fprintf(stderr, "render: cannot read %s\n", argv[1]);
    return 1;
  }
  Line first(text);
  if (first.Word() != "size") {
    std::fprintf(stderr, "render: the script must begin with 'size W H'\n");
    return 2;
  }
  const ZqPoint size = first.Point();
  if (!ZqGraphicsStartup()) return 1;
  int status = 0;
  {
    // This block ends before ZqGraphicsShutdown. Locals go in reverse order, so the context is
    // destroyed first, then the images it drew from, both while the runtime is still up.
    Images images;
    std::unique_ptr<ZqMemoryDrawContextCairo> dc = ZqMemoryDrawContextCairo::Create(size);
    if (!dc) {
      std::fprintf(stderr, "render: no context of %dx%d\n", size.x, size.y);
      status = 1;
    }
    // Numbering starts at 2 because the size line is already consumed, and skipped lines count
    // too, so messages match the script. Testing status first also keeps *dc from being reached
    // when no context was created.
    for (int number = 2; status == 0 && std::getline(script, text); ++number) {
      if (text.empty() || text[0] == '#') continue;
      Line line(text);
      const std::string op = line.Word();
      if (!Run(*dc, images, op, line)) {
        std::fprintf(stderr, "render: line %d: %s\n", number, text.c_str());
        // An error in the script gives 2, like wrong usage; failures to create, read or write give
        // 1.
        status = 2;
      }
    }
    if (status == 0) {
      ZqImage* snapshot = dc->CreateSnapshotImage();
      // The encoder returns bytes of its own, so the snapshot can be released before the file is
      // written. A missing snapshot leaves the vector empty, which counts as a failed write below.
      const std::vector<uint8_t> png =
          snapshot ? ZqEncodePng(snapshot->Pixels(), static_cast<uint32_t>(size.x), static_cast<uint32_t>(size.y))
                   : std::vector<uint8_t>();
      if (snapshot) snapshot->Release();
      FILE* f = std::fopen(argv[2], "wb");
      if (!f || png.empty() || std::fwrite(png.data(), 1, png.size(), f) != png.size()) status = 1;
      // Closes the file after a failed write too, and counts an error that shows up only on
      // closing.
      if (f && std::fclose(f) != 0) status = 1;
    }
  }
  ZqGraphicsShutdown();
  return status;
}
