// The widgets' probe, through which checks in python see the text layout,
// the number fields' reading and printing and the scroll container's
// animation.
//   wrap FACE SIZE WIDTH   the text on stdin wrapped as a multi-line text
//                          item wraps it: one line of output per line
//   parse                  each line on stdin read as a number field reads
//                          it: "1 %.17g" when taken, "0" when refused
//   format                 each line on stdin a float (C99 hex), printed as
//                          a number field prints it without a formatter
//   scroll DISTANCE MS     a wrapped panel scrolled down by DISTANCE over MS
//                          on the default curve, ticked every 10 ms of the
//                          headless clock: "speed S", then "T Y" for each
//                          tick T (ms after the start) that moved it to Y
//   fling SPEED MS         the fling distance of SPEED px/ms over MS
//   frame STRIP ROWS INDEX OUT
//                          frame INDEX of the vertical strip STRIP.png of
//                          ROWS frames as an image widget draws it
//                          unscaled over opaque black, written to OUT.png
//   tree [ID...]           a tree built from the items on stdin, one
//                          "PARENT ID TEXT" a line (PARENT 0: top level;
//                          parents before their children), every branch
//                          expanded, then the listed items collapsed:
//                          "DEPTH ID TEXT" for each row it shows
//   sort                   the lines on stdin as the rows of a table whose
//                          comparator puts numbers (an optional '-' and
//                          digits) first by value, then words ignoring
//                          ASCII case: "ascending" and the rows after the
//                          sort column is chosen, "descending" and the rows
//                          after it is pressed again
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_table_widget.h"
#include "gui/widgets/zq_text_layout.h"
#include "gui/widgets/zq_text_newlines.h"
#include "gui/widgets/zq_tree_widget.h"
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
  std::vector<ZqTreeWidget::TREEITEM*> items;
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
  std::vector<ZqTreeWidget::TREEITEM*> items;
  std::string line;
  while (std::getline(std::cin, line)) {
    char text[32];
    ZqFormatNumber(std::strtof(line.c_str(), nullptr), text);
    std::printf("%s\n", text);
  }
  return 0;
}

int probe_scroll(int argc, char** argv) {
  if (argc != 3) return 2;
  const int32_t distance = std::atoi(argv[1]);
  const int32_t duration = std::atoi(argv[2]);
  ZqUseTestFonts();
  ZqToolkitInit(0);
  ZqScrollContainerWidget::Register();
  ZqHeadlessSetClock(1000);
  int status = 1;
  {
    std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(300, 200);
    if (port) {
      ZqRootWidget* root = port->GetRootWidget();
      root->SetVisible(true, false);
      auto* panel = new ZqPanelWidget(1, ZqRect(0, 0, 200, 150), ZqColor(10, 10, 10));
      root->AddChild(panel, false);
      panel->MakeScrollable(ZqPoint(184, 150 + distance), 0);
      port->RunPending();
      const uint32_t start = port->GetMilliseconds();
      panel->SetScrollPosition(ZqPoint(0, distance), duration);
      std::printf("speed %.17g\n",
                  ZqScrollAnimationSpeed(distance, duration, ZqEasingFunction(kZqEasingCubicOut)));
      int32_t last = 0;
      for (int32_t tick = 0; tick < duration / 10 + 10; ++tick) {
        ZqHeadlessAdvanceClock(10);
        port->RunPending();
        const int32_t y = panel->GetScrollPosition().y;
        if (y != last) std::printf("%u %d\n", port->GetMilliseconds() - start, y);
        last = y;
      }
      status = 0;
    }
  }
  ZqSetScrollContainerCreator(nullptr);
  ZqToolkitShutdown();
  return status;
}

int probe_fling(int argc, char** argv) {
  if (argc != 3) return 2;
  std::printf("%d\n", ZqScrollFlingDistance(std::atof(argv[1]), std::atoi(argv[2]),
                                             ZqEasingFunction(kZqEasingCubicOut)));
  return 0;
}

int probe_frame(int argc, char** argv) {
  if (argc != 5) return 2;
  std::ifstream file(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!ZqGraphicsStartup()) return 1;
  int status = 1;
  {
    ZqImage* strip =
        ZqImage::CreateFromMemory(bytes.data(), bytes.size(), static_cast<uint32_t>(std::atoi(argv[2])), 1);
    if (strip) {
      const ZqPoint size = strip->FrameSize();
      ZqImageWidget image(1, ZqRect(0, 0, size.x, size.y), 1.0f, kZqImageNatural);
      image.SetImage(strip, false);
      strip->Release();
      image.SetValue(std::atoi(argv[3]), 0, false);
      std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create(size);
      if (context) {
        // Over black the picture is the frame's premultiplied colour, which
        // a check can work out from the straight pixels exactly.
        context->FillRect(image.GetSizeRect(), ZqColor(0, 0, 0));
        image.Draw(*context, image.GetSizeRect());
        if (ZqImage* shot = context->CreateSnapshotImage()) {
          const std::vector<uint8_t> png = ZqEncodePng(shot->Pixels(), static_cast<uint32_t>(size.x),
                                                       static_cast<uint32_t>(size.y));
          shot->Release();
          std::ofstream out(argv[4], std::ios::binary);
          out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
          status = out ? 0 : 1;
        }
      }
    }
  }
  ZqGraphicsShutdown();
  return status;
}

// Numbers before words; numbers by value, words without ASCII case.
class NumbersThenWords : public ZqTableWidget::ISortComparator {
 public:
  int32_t Compare(ZqTableContentWidget*, void* first, void* second, int32_t, void*) override {
    const std::string& a = *static_cast<const std::string*>(first);
    const std::string& b = *static_cast<const std::string*>(second);
    const bool na = IsNumber(a);
    const bool nb = IsNumber(b);
    if (na != nb) return na ? -1 : 1;
    if (na) {
      const long long x = std::strtoll(a.c_str(), nullptr, 10);
      const long long y = std::strtoll(b.c_str(), nullptr, 10);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    return Lower(a).compare(Lower(b)) < 0 ? -1 : (Lower(a) == Lower(b) ? 0 : 1);
  }

 private:
  static bool IsNumber(const std::string& s) {
    const size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    if (start == s.size()) return false;
    for (size_t i = start; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
  }
  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
};

void PrintRows(ZqTableContentWidget* content, const char* title) {
  std::printf("%s\n", title);
  for (int32_t i = 0; i < content->GetRowCount(); ++i) std::printf("%s\n", content->GetCellText(i, 1));
}

int probe_sort(int argc, char**) {
  if (argc != 1) return 2;
  std::vector<std::string> labels;
  for (std::string line; std::getline(std::cin, line);) labels.push_back(line);
  ZqUseTestFonts();
  ZqToolkitInit(0);
  ZqScrollContainerWidget::Register();
  int status = 1;
  {
    std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(400, 300);
    if (port) {
      auto* table = new ZqTableWidget(1);
      table->SetBounds(ZqRect(0, 0, 400, 300), false);
      port->GetRootWidget()->AddChild(table, false);
      table->AddColumn(100, 0, 0, 1, "Row", 0);
      table->AddColumn(200, 0, 0, 2, "Label", 0);
      for (std::string& label : labels) {
        const char* cells[] = {"", label.c_str()};
        table->GetContent()->InsertRow(-1, cells, 2, &label);
      }
      NumbersThenWords comparator;
      table->SetSortComparator(&comparator);
      // Choosing the column sorts ascending; pressing it again reverses.
      table->GetHeader()->SetValue(1, kZqNotifyUserValueChange, true);
      PrintRows(table->GetContent(), "ascending");
      table->GetHeader()->GetColumn(1)->OnMouseDown(ZqPoint(5, 5), kZqButtonLeft, 0);
      PrintRows(table->GetContent(), "descending");
      status = 0;
    }
  }
  ZqSetScrollContainerCreator(nullptr);
  ZqToolkitShutdown();
  return status;
}

int probe_tree(int argc, char** argv) {
  ZqTreeWidget tree(1, ZqRect(0, 0, 300, 600), 16, ZqFont("Arial"), 12, ZqColor(), ZqColor(), ZqColor(), ZqColor(),
                    ZqColor(), ZqColor());
  std::vector<ZqTreeWidget::TREEITEM*> items;
  std::string line;
  while (std::getline(std::cin, line)) {
    int32_t parent = 0, id = 0, used = 0;
    if (std::sscanf(line.c_str(), "%d %d %n", &parent, &id, &used) < 2) continue;
    ZqTreeWidget::TREEITEM* under = parent != 0 ? tree.FindItemById(parent) : nullptr;
    if (parent != 0 && !under) {
      std::fprintf(stderr, "no parent %d for %d\n", parent, id);
      return 1;
    }
    items.push_back(tree.AddItem(under, 0, line.c_str() + used, nullptr, 0, id, nullptr, 0, false));
  }
  for (ZqTreeWidget::TREEITEM* item : items) tree.ExpandItem(item, false);
  for (int i = 1; i < argc; ++i) tree.CollapseItem(tree.FindItemById(std::atoi(argv[i])));
  for (int32_t row = 0; row < tree.GetVisibleCount(); ++row) {
    const ZqTreeWidget::TREEITEM* item = tree.GetVisibleItem(row);
    std::printf("%d %d %s\n", tree.GetItemDepth(item), item->id, item->text);
  }
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"wrap", "wrap FACE SIZE WIDTH: the text on stdin, one wrapped line a line", probe_wrap},
    {"parse", "parse: each line on stdin read as a number field reads it", probe_parse},
    {"format", "format: each line on stdin (a C99 hex float) printed as a number field prints it", probe_format},
    {"scroll", "scroll DISTANCE MS: the animation's speed, then 'T Y' per tick that moved it", probe_scroll},
    {"fling", "fling SPEED MS: how far a fling glides", probe_fling},
    {"frame", "frame STRIP ROWS INDEX OUT: one frame as an image widget draws it, as PNG", probe_frame},
    {"tree", "tree [ID...]: the rows of a tree of the items on stdin, expanded, the listed ones collapsed",
     probe_tree},
    {"sort", "sort: the lines on stdin sorted as a table's rows, ascending, then descending", probe_sort},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("zqwidgets_probe", kCommands, argc, argv); }
