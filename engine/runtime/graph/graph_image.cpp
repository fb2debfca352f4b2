// Binding a graph image: every count and offset is checked against the
// image size, then each offset is rewritten in place as a byte offset from
// the record that owns it.
#include <cstdint>
#include <cstring>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/graph/graph_internal.h"
#include "engine/runtime/graph/graph_records.h"

using namespace graph_rec;

namespace {

// Largest image whose byte offsets still fit a signed 32-bit word.
constexpr uint32_t kMaxWords = 0x1fffffffu;

// True when `count` records of `recordWords` starting at word `offset` lie
// inside the image.
bool fits(uint32_t words, uint32_t count, uint64_t recordWords, uint32_t offset) {
  return uint64_t{count} * recordWords + offset <= words;
}

// Word index `target` as a byte offset from word index `from`.
uint32_t byteOffset(uint32_t target, uint32_t from) {
  return static_cast<uint32_t>(static_cast<int32_t>((int64_t{target} - int64_t{from}) * 4));
}

bool bindTemplate(uint32_t* img, uint32_t words, uint32_t at) {
  if (uint64_t{at} + kTemplateWords > words) return false;
  uint32_t* t = img + at;
  const uint32_t ports = t[T_PORTS];
  if (!fits(words, t[T_PORT_COUNT], kPortWords, ports)) return false;
  t[T_PORTS] = byteOffset(ports, at);
  for (uint32_t i = 0; i < t[T_PORT_COUNT]; ++i) {
    const uint32_t r = ports + i * kPortWords;
    uint32_t* p = img + r;
    if (!fits(words, p[P_IN_COUNT], 1, p[P_IN_LIST])) return false;
    p[P_IN_LIST] = byteOffset(p[P_IN_LIST], r);
    if (!fits(words, p[P_OUT_COUNT], 1, p[P_OUT_LIST])) return false;
    p[P_OUT_LIST] = byteOffset(p[P_OUT_LIST], r);
    if (!fits(words, p[P_PARAM_COUNT], 2, p[P_PARAMS])) return false;
    p[P_PARAMS] = byteOffset(p[P_PARAMS], r);
    const uint32_t clauses = p[P_CLAUSES];
    const uint32_t clauseCount = p[P_CONDITION] >> 1;
    if (!fits(words, clauseCount, kClauseWords, clauses)) return false;
    p[P_CLAUSES] = byteOffset(clauses, r + P_CONDITION);
    for (uint32_t j = 0; j < clauseCount; ++j) {
      const uint32_t c = clauses + j * kClauseWords;
      if (!fits(words, img[c] >> 1, kTermWords, img[c + 1])) return false;
      img[c + 1] = byteOffset(img[c + 1], c);
    }
  }
  const uint32_t resources = t[T_RESOURCES];
  if (!fits(words, t[T_RES_COUNT], kResourceWords, resources)) return false;
  t[T_RESOURCES] = byteOffset(resources, at);
  return true;
}

}  // namespace

TorsaCore_Result graph_fixImage(uint32_t* image, uint32_t words, uint32_t** out) {
  if (out != nullptr) *out = nullptr;
  if (image == nullptr || words < kHeaderWords || words > kMaxWords) return TORSACORE_E_TOO_LONG;
  if (!fits(words, image[1], 1, image[2])) return TORSACORE_E_TOO_LONG;
  image[2] = byteOffset(image[2], 0);
  const uint32_t table = image[16];
  const uint32_t templates = image[15];
  if (!fits(words, templates, kTemplateWords, table)) return TORSACORE_E_TOO_LONG;
  image[16] = byteOffset(table, 0);
  if (!bindTemplate(image, words, 8)) return TORSACORE_E_TOO_LONG;
  for (uint32_t k = 0; k < templates; ++k) {
    if (!bindTemplate(image, words, table + k * kTemplateWords)) return TORSACORE_E_TOO_LONG;
  }
  if (out != nullptr) *out = image;
  return TORSACORE_OK;
}

void graph_dropImage(TorsaCore_Graph* graph) {
  graph_int::lock(&graph->runLock);
  graph->running = nullptr;
  graph_int::unlock(&graph->runLock);
  graph_int::releaseTree(graph, &graph->rootSub);
  std::memset(&graph->rootSub, 0, sizeof graph->rootSub);
  graph->image = nullptr;
  graph->imageWords = 0;
}

TorsaCore_Result graph_bindImage(TorsaCore_Graph* graph, uint32_t* image, uint32_t words) {
  // The tree built from the previous image goes: its records may be
  // overwritten by the new image, and nothing may run or reach it.
  graph_dropImage(graph);
  uint32_t* bound = nullptr;
  const TorsaCore_Result rc = graph_fixImage(image, words, &bound);
  if (rc != TORSACORE_OK) return rc;
  graph->image = bound;
  graph->imageWords = words;
  return TORSACORE_OK;
}
