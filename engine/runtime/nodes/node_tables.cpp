// Lookup tables: a step table (4), a 9-point line (3), a 3x3 grid (6), a
// 3x3x3 grid (7) and a 65-point line (101). Inputs are expected in 0..1;
// every index is limited to its table, so no input, however wild (NaN
// included), reads outside the state.
#include "engine/runtime/nodes/node_types.h"

using namespace nodeword;

namespace {

// Type 4: {position, table[8], out}.
int32_t stepReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  uint32_t* s = cells(node);
  float p = clampF(8.0f * f(value), 0.0f, 7.0f);
  s[0] = ofFloat(p);
  s[9] = s[1 + static_cast<int32_t>(p)];
  return node_send(node, 0, &s[9]);
}

// Type 3: {position, table[9], out}.
int32_t lineReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  uint32_t* s = cells(node);
  const uint32_t* table = s + 1;
  float p = clampF(8.0f * f(value), 0.0f, 8.0f);
  s[0] = ofFloat(p);
  int32_t i = static_cast<int32_t>(p);
  if (i >= 8) {
    s[10] = table[8];
  } else {
    float frac = p - static_cast<float>(i);
    s[10] = ofFloat(frac * toFloat(table[i + 1]) + (1.0f - frac) * toFloat(table[i]));
  }
  return node_send(node, 0, &s[10]);
}

// The cell and the weight along one axis of a 3-point grid. Only the cell is
// limited (to 0 or 1, never outside the grid); an input somewhat outside 0..1
// extrapolates from the edge cell as it always did. NaN counts as 0.
void gridAxis(float x, int32_t* cell, float* frac) {
  float u = std::isnan(x) ? 0.0f : 2.0f * x;
  int32_t c = u >= 1.0f ? 1 : 0;
  *cell = c;
  *frac = u - static_cast<float>(c);
}

// g[x][y] of a 3x3 layer stored row by row (y major, x fastest).
float layer(const uint32_t* grid, int32_t cx, int32_t cy, float fx, float fy) {
  auto g = [grid](int32_t x, int32_t y) { return toFloat(grid[y * 3 + x]); };
  return (1 - fx) * (1 - fy) * g(cx, cy) + fx * (1 - fy) * g(cx + 1, cy) +
         (1 - fx) * fy * g(cx, cy + 1) + fx * fy * g(cx + 1, cy + 1);
}

// Type 6: {x, y, grid[9], out}; both inlets hot.
int32_t gridReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet < 0 || inlet > 1) return -1;
  uint32_t* s = cells(node);
  s[inlet] = w(value);
  int32_t cx, cy;
  float fx, fy;
  gridAxis(toFloat(s[0]), &cx, &fx);
  gridAxis(toFloat(s[1]), &cy, &fy);
  s[11] = ofFloat(layer(s + 2, cx, cy, fx, fy));
  return node_send(node, 0, &s[11]);
}

// Type 7: {x, y, z, grid[27], out}; three hot inlets; layers are z-major.
int32_t cubeReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet < 0 || inlet > 2) return -1;
  uint32_t* s = cells(node);
  s[inlet] = w(value);
  int32_t cx, cy, cz;
  float fx, fy, fz;
  gridAxis(toFloat(s[0]), &cx, &fx);
  gridAxis(toFloat(s[1]), &cy, &fy);
  gridAxis(toFloat(s[2]), &cz, &fz);
  const uint32_t* grid = s + 3;
  float low = layer(grid + 9 * cz, cx, cy, fx, fy);
  float high = layer(grid + 9 * (cz + 1), cx, cy, fx, fy);
  s[30] = ofFloat((1 - fz) * low + fz * high);
  return node_send(node, 0, &s[30]);
}

// Type 101: {table[65]}. p = 64 exactly lands on the last entry instead of
// interpolating towards a 66th one.
int32_t curveReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  const uint32_t* table = cells(node);
  float p = 64.0f * f(value);
  float out;
  if (!(p > 0.0f)) {
    out = toFloat(table[0]);
  } else if (p >= 64.0f) {
    out = toFloat(table[64]);
  } else {
    int32_t i = static_cast<int32_t>(p);
    float frac = p - static_cast<float>(i);
    out = (1.0f - frac) * toFloat(table[i]) + frac * toFloat(table[i + 1]);
  }
  return node_sendFloat(node, 0, out);
}

// set-value copies a whole table from the value words.
template <uint32_t first, uint32_t count>
int32_t setTable(TorsaCore_Node* node, int32_t, const void* value) {
  std::memcpy(cells(node) + first, value, count * 4);
  return 0;
}

template <uint32_t words, int32_t result, int32_t maxArgs>
int32_t zeroCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t*) {
  if (argCount > maxArgs) return -1;
  std::memset(node->state, 0, words * 4);
  return result;
}

// read-state/write-state of the inputs and the output: the first `inputs`
// cells and the cell at `out`.
template <uint32_t inputs, uint32_t out>
int32_t ioRead(TorsaCore_Node* node, int32_t index, uint32_t* dst, int32_t capacity) {
  if (index != 0 || capacity < static_cast<int32_t>(inputs + 1)) return -1;
  std::memcpy(dst, cells(node), inputs * 4);
  dst[inputs] = cells(node)[out];
  return inputs + 1;
}

template <uint32_t inputs, uint32_t out>
int32_t ioWrite(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  if (index != 0 || count < static_cast<int32_t>(inputs + 1)) return -1;
  std::memcpy(cells(node), words, inputs * 4);
  cells(node)[out] = words[inputs];
  return node_send(node, 0, &cells(node)[out]);
}

constexpr TorsaCore_Node_Desc kTypes[] = {
    {4, stepReceive, setTable<1, 8>, ioRead<1, 9>, ioWrite<1, 9>, zeroCreate<10, 40, 0>, nullptr,
     40},
    {3, lineReceive, setTable<1, 9>, ioRead<1, 10>, ioWrite<1, 10>, zeroCreate<11, 44, 0>, nullptr,
     48},
    {6, gridReceive, setTable<2, 9>, ioRead<2, 11>, ioWrite<2, 11>, zeroCreate<12, 48, 0>, nullptr,
     48},
    {7, cubeReceive, setTable<3, 27>, ioRead<3, 30>, ioWrite<3, 30>, zeroCreate<31, 124, 0>,
     nullptr, 128},
    {101, curveReceive, setTable<0, 65>, nullptr, nullptr, zeroCreate<65, 260, 1>, destroyNothing,
     264},
};

}  // namespace

TorsaCore_Node_Family node_tableTypes() {
  return {kTypes, sizeof kTypes / sizeof kTypes[0]};
}
