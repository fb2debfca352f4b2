// A plug-in-like shared module: the engine linked in statically, its
// symbols kept inside, and one entry that runs the engine from start to
// shutdown over a buffer.
#include <cstdint>

#include "engine/interface/torsacore.h"

// -> 0, or the first failing entry's code. out holds frames samples; latency
// receives the engine's latency.
extern "C" __attribute__((visibility("default"))) int32_t iw_moduleRender(const char* database, const char* pack,
                                                                          const float* in, float* out,
                                                                          int32_t frames, int32_t* latency) {
  int32_t r = yq_init(database, pack);
  if (r < 0) return r;
  int32_t index = -1;
  r = yq_create(nullptr, &index);
  if (r >= 0) r = yq_setIOmode(index, 1);
  if (r >= 0) r = yq_getLatency(index, latency);
  // One call per engine block and a last short one, as a host's buffers come.
  for (int32_t at = 0; r >= 0 && at < frames; at += 48) {
    int32_t n = frames - at < 48 ? frames - at : 48;
    const float* ins[1] = {in + at};
    float* outs[1] = {out + at};
    r = yq_render(index, ins, outs, n, 1);
  }
  if (index >= 0) {
    int32_t released = yq_release(index);
    if (r >= 0) r = released;
  }
  int32_t exited = yq_exit(0);
  return r < 0 ? r : exited;
}
