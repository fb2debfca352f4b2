// The skin engine's real checks.
// - records FILE: parses the skin file and prints each widget element's
//   common record as one JSON object a line, in document order.
// - list_entries FILE: builds each "listbox_widget" of the file and prints
//   its entries (id, label, value, separator) as one JSON array a line.
// - int TEXT... / uint TEXT...: each text read as an int or a uint, one
//   decimal value a line.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/skin/testing/test_xml_engine.h"
#include "gui/toolkit/skin/zq_skin_construct.h"
#include "gui/toolkit/skin/zq_skin_elements.h"
#include "gui/toolkit/skin/zq_skin_item_records.h"
#include "gui/toolkit/skin/zq_skin_node.h"
#include "gui/toolkit/skin/zq_skin_values.h"
#include "gui/widgets/zq_list_box_widget.h"
#include "tools/probe/probe_main.h"

namespace {

// Prints what the skin parser made of its input. The two file commands load an XML tree through
// the test engine, have ZqS_ParseTree turn it into skin nodes and walk those depth first, a parent
// before its children; the skin tree is deleted before the XML root it came from. The JSON is put
// together by hand, so names and labels pass through Quoted, which escapes quotes, backslashes and
// control bytes. The number commands need no tree and hand their arguments straight to the
// parser's readers.
std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the test for
    // control bytes; as unsigned it is 195 and is copied unchanged.
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// values must hold at least n elements; n of 0 gives an empty pair of brackets.
template <class T>
std::string Array(const T* values, int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out + "]";
}

// The highest byte comes first, so 0x70616E6C reads "panl"; the closing 0 ends the string.
std::string TypeName(ZqWidgetType type) {
  char name[5] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                  static_cast<char>(type), 0};
  return name;
}

void Print(const ZqSkinNode* node) {
  // A node without attributes prints no line, but its children are still visited below.
  if (node->attributes) {
    const ZqSkinCommon& c = node->attributes->common;
    const ZqSkinFill& f = c.fill;
    // The strings made by Quoted and Array are temporaries that live until the whole call ends, so
    // their c_str pointers stay valid while printf reads them. The arguments must keep the order
    // of the format's fields.
    std::printf(
        "{\"type\":%s,\"id\":%u,\"name\":%s,\"left\":%d,\"top\":%d,\"width\":%u,\"height\":%u,\"anchor\":%s,"
        "\"relative\":%s,\"x_align\":%d,\"y_align\":%d,\"visible\":%s,\"enabled\":%s,"
        "\"fill\":{\"kind\":%d,\"color\":%u,\"gradient\":%s,\"positions\":%s,\"stops\":%d,\"angle\":%d,"
        "\"image\":%u},\"image\":%u,\"scale_mode\":%d,\"border_color\":%u,\"border_thickness\":%u,"
        "\"corner_radius\":%u,\"corner_mask\":%u}\n",
        Quoted(TypeName(node->type).c_str()).c_str(), static_cast<uint32_t>(c.id), Quoted(c.name).c_str(),
        c.left, c.top, c.width, c.height, Array(c.anchor, 4).c_str(), Array(c.relative, 4).c_str(), c.xAlign,
        c.yAlign, c.visible ? "true" : "false", c.enabled ? "true" : "false", f.kind, f.color,
        Array(f.gradientColors, 4).c_str(), Array(f.positions, 4).c_str(), f.stopCount, f.angle, f.image,
        c.image, c.scaleMode, c.borderColor, c.borderThickness, c.cornerRadius, c.cornerMask);
  }
  for (const ZqSkinNode* child : node->children) Print(child);
}

int Records(int argc, char** argv) {
  if (argc != 2) return 2;
  ZqTestXmlEngine engine;
  ZqS_XMLNode* root = nullptr;
  const int32_t loaded = engine.LoadFile(argv[1], &root);
  if (loaded != 0) {
    std::fprintf(stderr, "load failed: %d\n", loaded);
    return 1;
  }
  ZqSkinNode* top = ZqS_ParseTree(&engine, root);
  if (top) Print(top);
  delete top;
  engine.DeleteNode(root);
  return 0;
}

void PrintLists(const ZqSkinNode* node) {
  if (node->type == kZqTypeListBox && node->attributes) {
    // The list box is built on its own, without a parent, and freed at the end of this block.
    const std::unique_ptr<ZqWidget> widget(ZqS_NewListBox(1));
    ZqS_ApplyListBox(widget.get(), *node->attributes);
    // Nothing checks this cast at run time; it relies on ZqS_NewListBox making a ZqListBoxWidget.
    const auto* list = static_cast<const ZqListBoxWidget*>(widget.get());
    std::string line = "[";
    // A list box without entries skips the loop and still prints [], so it keeps its place in the
    // output.
    for (int32_t i = 0; i < list->GetItemCount(); ++i) {
      const ZqListBoxWidget::LISTBOXITEM* item = list->GetItem(i);
      if (i) line += ',';
      line += "{\"id\":" + std::to_string(item->id) + ",\"label\":" + Quoted(item->text) +
              ",\"value\":" + std::to_string(item->value) +
              ",\"separator\":" + ((item->flags & ZqListBoxWidget::kRowSeparator) ? "true" : "false") + "}";
    }
    std::printf("%s]\n", line.c_str());
  }
  for (const ZqSkinNode* child : node->children) PrintLists(child);
}

int ListEntries(int argc, char** argv) {
  if (argc != 2) return 2;
  ZqTestXmlEngine engine;
  ZqS_XMLNode* root = nullptr;
  const int32_t loaded = engine.LoadFile(argv[1], &root);
  if (loaded != 0) {
    std::fprintf(stderr, "load failed: %d\n", loaded);
    return 1;
  }
  ZqSkinNode* top = ZqS_ParseTree(&engine, root);
  if (top) PrintLists(top);
  delete top;
  engine.DeleteNode(root);
  return 0;
}

// Texts start at argv[1]; with none, nothing is printed and the result is still 0.
int Ints(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) std::printf("%d\n", ZqS_ParseInt(argv[i]));
  return 0;
}

int UInts(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) std::printf("%u\n", ZqS_ParseUInt(argv[i]));
  return 0;
}

// Each row holds a command's name, its help line and the function that runs it.
const IwProbeCommand kCommands[] = {
    {"records", "FILE: each widget element's common record as a JSON line", Records},
    {"list_entries", "FILE: each list box's entries as a JSON array a line", ListEntries},
    {"int", "TEXT...: each read as an int", Ints},
    {"uint", "TEXT...: each read as a uint", UInts},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("zqskin_probe", kCommands, argc, argv);
}
