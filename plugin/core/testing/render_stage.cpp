/*
 * Replaces an engine table's render and latency entries with ones steered by a single Stage
 * object. Render records its input, then fails, forwards to yq_render or computes the output
 * itself; the other entries stay those of enginelog. A test sets and reads the same Stage through
 * TheStage().
 */
#include "render_stage.h"

#include "engine_log.h"

namespace renderstage {

namespace {

TorsaCore_Result Render(int32_t h, const float* const* in, float* const* out, int32_t frames,
                        uint8_t control) {
  Stage& s = TheStage();
  // Recording comes before the early returns, so failed and forwarded blocks are kept too.
  if (s.record) {
    s.calls.push_back(frames);
    s.left.insert(s.left.end(), in[0], in[0] + frames);
    s.right.insert(s.right.end(), in[1], in[1] + frames);
  }
  s.runControl = control;
  if (s.mode == Mode::kFail) return s.code;
  if (s.mode == Mode::kForward) return yq_render(h, in, out, frames, control);
  for (int32_t i = 0; i < frames; ++i) {
    // Both inputs are read before either output is written, so in and out may share buffers.
    const float l = in[0][i];
    const float r = in[1][i];
    switch (s.mode) {
      case Mode::kNegate:
        out[0][i] = -l;
        out[1][i] = -r;
        break;
      case Mode::kLeftOnly:
        out[0][i] = l;
        out[1][i] = 0.0f;
        break;
      default:
        out[0][i] = l;
        out[1][i] = r;
    }
  }
  return 0;
}

TorsaCore_Result GetLatency(int32_t h, int32_t* out) {
  if (TheStage().mode == Mode::kForward) return yq_getLatency(h, out);
  *out = TheStage().latency;
  return 0;
}

}  // namespace

Stage& TheStage() {
  static Stage stage;
  return stage;
}

const QvEngineTable& StageTable() {
  // Built once, on the first call.
  static const QvEngineTable table = [] {
    QvEngineTable t = enginelog::LoggingTable();
    t.render = Render;
    t.getLatency = GetLatency;
    return t;
  }();
  return table;
}

}  // namespace renderstage
