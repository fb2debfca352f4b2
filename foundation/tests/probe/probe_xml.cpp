// probe xml roundtrip IN OUT: IN's XML read into a node tree and written
// back as a document in OUT; exit status 3 when IN does not parse.
#include <cstdio>
#include <string_view>
#include <vector>

#include "foundation/qv_xml_node.h"
#include "probe.h"

int probe_xml(int argc, char** argv) {
  if (argc != 4 || std::string_view(argv[1]) != "roundtrip") {
    std::fprintf(stderr, "usage: xml roundtrip IN OUT\n");
    return 2;
  }
  std::vector<unsigned char> in;
  if (!ReadWholeFile(argv[2], &in)) {
    std::fprintf(stderr, "xml: cannot read %s\n", argv[2]);
    return 1;
  }
  QvBuffer text;
  text.Append(in.data(), in.size());
  QvXmlNode* root = nullptr;
  if (!QvXmlNode::ParseBuffer(text, &root)) return 3;
  QvBuffer out;
  const bool written = root->WriteToBuffer(out);
  delete root;
  if (!written) return 1;
  return WriteWholeFile(argv[3], out.GetBlock(), out.GetLength()) ? 0 : 1;
}
