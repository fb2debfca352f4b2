// Writing DSP and preset images from the flow.
#include "engine/interface/flow_preset_image.h"

#include <cstring>

#include "engine/interface/flow_layer.h"
#include "engine/interface/flow_preset_records.h"

namespace {

// A tempo stored as an integer is converted, so 120 becomes 120.0; any other kind is read as a
// float.
float tempoOf(const TorsaCore_Param_Value* v) {
  if (v->type == TORSACORE_VALUE_KIND_INT) return static_cast<float>(v->value.i);
  return v->value.f;
}

}  // namespace

TorsaCore_Result preset_writeDsp(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Image_Dsp* out) {
  // Each record must be clear before flow_readModelParams fills it; this one call does that for
  // all of them.
  std::memset(out, 0, sizeof *out);
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  // Record 10 is path B's input with the split, record 19 its output with
  // the join, whatever the DSP's topology.
  const struct {
    int32_t record;
    TorsaCore_Location location;
  } ends[] = {
      {0, {TORSACORE_LOC_INPUT, 2 * dsp}},
      {10, {TORSACORE_LOC_INPUT_B, 2 * dsp + 1}},
      {9, {TORSACORE_LOC_OUTPUT, 2 * dsp}},
      {19, {TORSACORE_LOC_OUTPUT_B, 2 * dsp + 1}},
  };
  for (const auto& end : ends) {
    TorsaCore_Result r = flow_readModelParams(instance, &end.location, RECORD_MODE_WHOLE, &out->records[end.record]);
    if (r < 0) return r;
  }
  // DSP 1 covers slots 16 to 31. image_recordOfSlot brings them to records 1 to 8 and 11 to 18,
  // the places that the four ends above leave free.
  for (int32_t s = 16 * dsp; s < 16 * dsp + 16; ++s) {
    const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, s};
    TorsaCore_Result r = flow_readModelParams(instance, &slot, RECORD_MODE_WHOLE, &out->records[image_recordOfSlot(s)]);
    if (r < 0) return r;
  }
  // Written last, so after a failed read the topology is still 0 and the image is incomplete.
  out->topology = flow_dspTopology(instance, dsp);
  return TORSACORE_OK;
}

TorsaCore_Result preset_write(TorsaCore_Instance* instance, TorsaCore_Image_Preset* out) {
  // A null image is accepted as nothing to write.
  if (!out) return TORSACORE_OK;
  for (int32_t d = 0; d < TORSACORE_FLOW_DSP_COUNT; ++d) {
    TorsaCore_Result r = preset_writeDsp(instance, d, &out->dsps[d]);
    if (r < 0) return r;
  }
  out->tempo = tempoOf(flow_presetTempo(instance));
  return TORSACORE_OK;
}
