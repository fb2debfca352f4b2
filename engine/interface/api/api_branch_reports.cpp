/*
 * Copies each DSP's split slot, join slot and topology, and later compares that copy with the
 * instance to send a notification for each difference, so the snapshot must be taken before the
 * change is made.
 */
#include "engine/interface/api/api_branch_reports.h"

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/notify.h"

void api_snapshotBranches(TorsaCore_Instance* instance, Api_Branch_Snapshot* out) {
  for (int32_t d = 0; d < TORSACORE_FLOW_DSP_COUNT; ++d) {
    out->split[d] = instance->splitSlot[d];
    out->join[d] = instance->joinSlot[d];
    out->topology[d] = flow_dspTopology(instance, d);
  }
}

TorsaCore_Result api_reportBranchChanges(TorsaCore_Instance* instance, const Api_Branch_Snapshot* before,
                                         bool topology, TorsaCore_Result last) {
  TorsaCore_Result r = last;
  for (int32_t d = 0; d < TORSACORE_FLOW_DSP_COUNT; ++d) {
    if (instance->splitSlot[d] != before->split[d]) {
      // The position is worked out from the instance as it is now, so the notification carries the
      // new place, not the old.
      r = notify_splitMoved(instance, flow_splitPosition(instance, d));
      if (r < 0) return r;
    }
    if (instance->joinSlot[d] != before->join[d]) {
      r = notify_joinMoved(instance, flow_joinPosition(instance, d));
      if (r < 0) return r;
    }
    if (topology && flow_dspTopology(instance, d) != before->topology[d]) {
      r = notify_topologyChanged(instance, d);
      if (r < 0) return r;
    }
  }
  return r;
}
