// Writing DSP and preset images from the flow, and applying them back.
#include "engine/interface/flow/flow_preset_image.h"

#include <cstring>

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/flow/flow_preset_records.h"
#include "engine/interface/api/global_values.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/meters/meter.h"
#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/os/os_sleep.h"

namespace {

// An integer tempo is converted to float, so a stored 120 becomes 120.0; a value of another type
// is read through its float member as it stands.
float tempoOf(const TorsaCore_Param_Value* v) {
  if (v->type == TORSACORE_VALUE_KIND_INT) return static_cast<float>(v->value.i);
  return v->value.f;
}

}  // namespace

TorsaCore_Result preset_writeDsp(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Image_Dsp* out) {
  // The reads below fill in what their kind of place uses, an empty slot for instance leaves its
  // lists alone, so the zeroing gives the rest a defined value. It comes before the range check,
  // so a refused DSP number still leaves a zeroed image.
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
  // DSP 1 owns paths 2 and 3, so its records 0 and 9 read path 2, and records 10 and 19 read path
  // 3 together with the split and the join.
  for (const auto& end : ends) {
    TorsaCore_Result r = flow_readModelParams(instance, &end.location, RECORD_MODE_WHOLE, &out->records[end.record]);
    if (r < 0) return r;
  }
  // DSP 0 covers slots 0..15 and DSP 1 slots 16..31; image_recordOfSlot puts each one among the
  // records that the four path ends leave free.
  for (int32_t s = 16 * dsp; s < 16 * dsp + 16; ++s) {
    const TorsaCore_Location slot = {TORSACORE_LOC_SLOT, s};
    TorsaCore_Result r = flow_readModelParams(instance, &slot, RECORD_MODE_WHOLE, &out->records[image_recordOfSlot(s)]);
    if (r < 0) return r;
  }
  out->topology = flow_dspTopology(instance, dsp);
  return TORSACORE_OK;
}

TorsaCore_Result preset_write(TorsaCore_Instance* instance, TorsaCore_Image_Preset* out) {
  // A null image counts as nothing to do and succeeds.
  if (!out) return TORSACORE_OK;
  for (int32_t d = 0; d < TORSACORE_FLOW_DSP_COUNT; ++d) {
    TorsaCore_Result r = preset_writeDsp(instance, d, &out->dsps[d]);
    if (r < 0) return r;
  }
  out->tempo = tempoOf(flow_presetTempo(instance));
  return TORSACORE_OK;
}

// --- Applying ----------------------------------------------------------------------------

namespace {

// There is no range check here: preset_applyFlow and preset_apply compare against dspCount before
// they call it.
TorsaCore_Dsp_Flow* flowOf(TorsaCore_Instance* instance, int32_t dsp) { return &instance->flow.data->dsps[dsp]; }

// Every record must fit the place it is applied to before anything of the
// flow is touched: an image that cannot be applied leaves the DSP as it was.
TorsaCore_Result checkKinds(int32_t dsp, const TorsaCore_Image_Dsp* image) {
  for (int32_t i = 0; i < IMAGE_DSP_RECORDS; ++i) {
    const TorsaCore_Image_Record& record = image->records[i];
    // An empty record fits every place, so it needs no check.
    if (record.kind == IMAGE_KIND_EMPTY) continue;
    TorsaCore_Location location;
    // Record 10 of DSP 1 is position 20 * 1 + 10 = 30. The location is not normalised, so the
    // check does not depend on whether the DSP has a split at the moment.
    flow_decodePosition(TORSACORE_POSITIONS_PER_DSP * dsp + i, &location);
    if (!image_kindFitsLocation(location.kind, record.kind)) return TORSACORE_E_BAD_MODEL;
  }
  return TORSACORE_OK;
}

int32_t looperRecord(const TorsaCore_Image_Dsp* image) {
  for (int32_t i = 0; i < IMAGE_DSP_RECORDS; ++i) {
    if (image->records[i].kind == IMAGE_KIND_LOOPER) return i;
  }
  return -1;
}

// The looper of the instance goes or stays as the image's looper record
// asks, the DSP is reset to its empty flow, and the image's looper placed.
TorsaCore_Result resetForImage(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Image_Dsp* image) {
  const int32_t looper = looperRecord(image);
  const int32_t slot = instance->looperSlot;
  // The test for -1 cannot be dropped: -1 / 16 is 0 in C++, so a missing looper would seem to
  // stand in DSP 0. Slot 20 gives 20 / 16 = 1, DSP 1.
  const bool here = slot != -1 && slot / 16 == dsp;
  if (looper == -1) return flow_resetDsp(instance, dsp, slot != -1 && !here ? 1 : 0);
  TorsaCore_Result r;
  // A looper that is already in this DSP and matches the image's row is not restarted; the reset
  // gets 1 instead of 0. In the other cases it is restarted first.
  if (here && flow_looperRowMatches(instance, image->records, looper)) {
    r = flow_resetDsp(instance, dsp, 1);
  } else {
    r = flow_restartLooper(instance);
    // The looper stands in the other DSP: it leaves before this one is rebuilt.
    if (r >= 0 && slot != -1 && !here) r = flow_clearLooperByPlace(instance);
    if (r >= 0) r = flow_resetDsp(instance, dsp, 0);
  }
  if (r < 0) return r;
  // Placing comes after the reset, which would otherwise empty the slot again.
  return flow_placeLooperFromImage(instance, dsp, image->records, looper);
}

void followBlockMeter(TorsaCore_Instance* instance, int32_t position, const TorsaCore_Image_Record& record) {
  if (!instance->meters.pool.initialised) return;
  // A slot whose primary model has a meter is subscribed. Other records, the looper and empty ones
  // included, drop a watch left at this position by the block that stood there before.
  if (record.kind == IMAGE_KIND_SLOT && meter_catalogHasMeter(record.primaryIndex)) {
    meter_subscribeBlockOf(instance, position);
    return;
  }
  TorsaCore_Block_Watch* watch = nullptr;
  if (meter_findBlock(instance, position, &watch)) meter_unsubscribeBlockOf(instance, position);
}

TorsaCore_Result applyRecords(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Image_Dsp* image) {
  TorsaCore_Result r = resetForImage(instance, dsp, image);
  if (r < 0) return r;
  for (int32_t k = 0; k < IMAGE_DSP_RECORDS; ++k) {
    // k counts steps and i is the record handled in that step, so the position must be built from
    // i.
    const int32_t i = image_applyOrder[k];
    const int32_t position = TORSACORE_POSITIONS_PER_DSP * dsp + i;
    TorsaCore_Location location;
    flow_decodePosition(position, &location);
    const TorsaCore_Image_Record& record = image->records[i];
    r = flow_applyRecord(instance, &location, &record);
    // A failure stops here without undoing the records already applied.
    if (r < 0) return r;
    followBlockMeter(instance, position, record);
  }
  return TORSACORE_OK;
}

}  // namespace

TorsaCore_Result preset_applyFlow(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Image_Dsp* image) {
  if (!image) return TORSACORE_OK;
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT || dsp >= instance->flow.data->dspCount) return TORSACORE_E_BAD_ARG;
  // The check runs before muting, so a refused image causes no gap in the sound.
  TorsaCore_Result r = checkKinds(dsp, image);
  if (r < 0) return r;
  TorsaCore_Dsp_Flow* flow = flowOf(instance, dsp);
  r = dspflow_muteDsp(&instance->flow, flow, true);
  if (r < 0) return r;
  r = applyRecords(instance, dsp, image);
  // Unmuting happens whether or not the records went in; the code returned is the apply failure if
  // there was one.
  TorsaCore_Result unmuted = dspflow_muteDsp(&instance->flow, flow, false);
  return r < 0 ? r : unmuted;
}

TorsaCore_Result preset_apply(TorsaCore_Instance* instance, const TorsaCore_Image_Preset* image, bool resetFirst) {
  if (!image) return TORSACORE_OK;
  if (instance->flow.data->dspCount < TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  // Both images are checked before either DSP is touched, so a bad record in one cannot leave the
  // other already changed.
  for (int32_t d = 0; d < TORSACORE_FLOW_DSP_COUNT; ++d) {
    TorsaCore_Result r = checkKinds(d, &image->dsps[d]);
    if (r < 0) return r;
  }
  TorsaCore_Flow_Host* host = &instance->flow;
  bool first = false;
  int32_t muted = 0;
  TorsaCore_Result r = TORSACORE_OK;
  for (int32_t d = 0; d < TORSACORE_FLOW_DSP_COUNT && r >= 0; ++d) {
    r = dspflow_setDspMuted(host, flowOf(instance, d), true);
    if (r >= 0) {
      ++muted;
      // A count of 1 means this call took the DSP from sounding to muted. If both were muted
      // before, the settling wait is skipped.
      if (flowOf(instance, d)->muteCount == 1) first = true;
    }
  }
  if (r >= 0 && first) os_sleepSettle();
  // Both DSPs are emptied before the first image goes in, so DSP 1 is not built while DSP 0 still
  // holds its old flow.
  if (r >= 0 && resetFirst) {
    r = flow_resetDsp(instance, 0, 0);
    if (r >= 0) r = flow_resetDsp(instance, 1, 0);
  }
  if (r >= 0) r = preset_applyFlow(instance, 1, &image->dsps[1]);
  if (r >= 0) r = preset_applyFlow(instance, 0, &image->dsps[0]);
  if (r >= 0) {
    TorsaCore_Param_Value tempo;
    std::memset(&tempo, 0, sizeof tempo);
    tempo.type = TORSACORE_VALUE_KIND_FLOAT;
    tempo.value.f = image->tempo;
    // The tempo is stored before it is sent, so it stays stored even when sending fails.
    instance->globalValues.presetTempo = tempo;
    r = flow_sendTempo(instance);
  }
  if (r >= 0) {
    TorsaCore_Dsp_Instance* dsp = instance->dsp;
    if (!dsp || dsp->engineCount == 0 || !dsp->engines) {
      r = TORSACORE_E_BAD_ARG;
    } else {
      // The new tempo and the control programs take effect before audio resumes.
      dsp_runControl(&dsp->engines[0], 0);
    }
  }
  TorsaCore_Result unmuted = TORSACORE_OK;
  // DSPs are muted in order from 0, so the count says exactly which to release: if muting DSP 1
  // failed, muted is 1 and just DSP 0 is unmuted. A failed unmute does not stop the loop.
  for (int32_t d = 0; d < muted; ++d) {
    TorsaCore_Result u = dspflow_setDspMuted(host, flowOf(instance, d), false);
    if (u < 0 && unmuted >= 0) unmuted = u;
  }
  return r < 0 ? r : unmuted;
}
