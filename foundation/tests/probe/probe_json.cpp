// probe json restyle IN OUT: IN's JSON read into a variant and written back
// as styled JSON in OUT; exit status 3 when IN is not JSON.
#include <cstdio>
#include <string_view>
#include <vector>

#include "foundation/qv_json.h"
#include "probe.h"

int probe_json(int argc, char** argv) {
  if (argc != 4 || std::string_view(argv[1]) != "restyle") {
    std::fprintf(stderr, "usage: json restyle IN OUT\n");
    return 2;
  }
  std::vector<unsigned char> in;
  if (!ReadWholeFile(argv[2], &in)) {
    std::fprintf(stderr, "json: cannot read %s\n", argv[2]);
    return 1;
  }
  QvBuffer text;
  text.Append(in.data(), in.size());
  QvVariant value;
  if (!QvJson::Parse(text, value)) return 3;
  QvBuffer styled;
  if (!QvJson::WriteStyled(value, styled)) return 1;
  return WriteWholeFile(argv[3], styled.GetBlock(), styled.GetLength()) ? 0 : 1;
}
