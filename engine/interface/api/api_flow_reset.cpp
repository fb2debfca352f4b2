// Returning a DSP's flow, or both, to the empty flow of a new instance.
#include "engine/interface/api/api_held.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/api/notify.h"

namespace {

// Shared by the two single-DSP entries, which differ only in report. A failed reset returns before
// the tempo is copied or anything is sent. Without a report the caller gets the result of
// flow_resetDsp itself.
TorsaCore_Result resetSignalFlow(int32_t index, int32_t dsp, bool report) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  TorsaCore_Instance* in = held.instance;
  r = flow_resetDsp(in, dsp, 0);
  if (r < 0) return api_leaveLocked(&held, r);
  flow_copyGlobalTempo(in);
  return api_leaveLocked(&held, report ? notify_flowReset(in) : r);
}

}  // namespace

extern "C" {

TorsaCore_Result yq_resetSignalFlow(int32_t index, int32_t dsp) { return resetSignalFlow(index, dsp, true); }

TorsaCore_Result yq_resetSignalFlowDontNotify(int32_t index, int32_t dsp) {
  return resetSignalFlow(index, dsp, false);
}

// Both DSPs are reset under one hold of the lock, and the tempo copy and notification follow once
// after the loop. Calling yq_resetSignalFlow twice would send two.
TorsaCore_Result yq_resetSignalFlows(int32_t index) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  TorsaCore_Instance* in = held.instance;
  for (int32_t d = 0; d < TORSACORE_FLOW_DSP_COUNT; ++d) {
    r = flow_resetDsp(in, d, 0);
    if (r < 0) return api_leaveLocked(&held, r);
  }
  flow_copyGlobalTempo(in);
  return api_leaveLocked(&held, notify_flowReset(in));
}

}  // extern "C"
