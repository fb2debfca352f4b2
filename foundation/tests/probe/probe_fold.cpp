#include <cstdio>

#include "foundation/qv_utf8.h"
#include "probe.h"

// Prints the table as compiled, terminator row excluded, so the check sees
// exactly what the string code folds with.
int probe_fold(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: fold\n");
    return 2;
  }
  uint32_t rows = 0;
  for (const QvCaseFoldPair* p = kQvCaseFoldPairs; p->upper != 0; ++p, ++rows) {
    std::printf("%04X %04X\n", p->upper, p->lower);
  }
  if (rows != kQvCaseFoldPairCount) {
    std::fprintf(stderr, "fold: %u rows before the terminator, %u declared\n", rows, kQvCaseFoldPairCount);
    return 1;
  }
  return 0;
}
