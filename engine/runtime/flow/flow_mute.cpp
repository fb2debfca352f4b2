// Muting both DSPs at once, whether the output is muted, and whether a
// looper ends a DSP's path (its output then stays live through a mute).
#include <atomic>

#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/os/os_sleep.h"

namespace {

struct ChainEnd {
  bool any;
  bool looperLast;
};

ChainEnd endOf(const TorsaCore_Dsp_Flow* flow, int32_t chain) {
  int32_t length = 0;
  dspflow_chainLength(flow, chain, &length);
  // The scan starts one past the length: an entry there counts like any
  // other, should one ever be left.
  int32_t from = chain == 2 ? TORSACORE_FLOW_SLOTS - 1 : length;
  if (from > TORSACORE_FLOW_SLOTS - 1) from = TORSACORE_FLOW_SLOTS - 1;
  ChainEnd end = {false, false};
  for (int32_t e = from; e >= 0; --e) {
    const TorsaCore_Chain_Entry& entry = flow->chains[chain].entries[e];
    if ((entry.flags & TORSACORE_ENTRY_LINKED) == 0 || entry.block == nullptr) continue;
    end.any = true;
    end.looperLast = entry.block->blockKind == TORSACORE_KIND_LOOPER;
    break;
  }
  return end;
}

}  // namespace

TorsaCore_Result dspflow_looperEndsPath(const TorsaCore_Dsp_Flow* flow, bool* out) {
  const ChainEnd c0 = endOf(flow, 0);
  const ChainEnd c1 = endOf(flow, 1);
  const ChainEnd c2 = endOf(flow, 2);
  const ChainEnd c3 = endOf(flow, 3);
  if (c3.any) {
    *out = c3.looperLast;
  } else if ((c2.any && c2.looperLast) || (c1.any && c1.looperLast)) {
    *out = true;
  } else if (c2.any || c1.any) {
    *out = false;
  } else {
    *out = c0.any && c0.looperLast;
  }
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_muteAll(TorsaCore_Flow_Host* host, bool mute) {
  if (host->data->dspCount < 2) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result rc = TORSACORE_OK;
  bool first = false;
  for (int32_t d = 0; d < 2; ++d) {
    TorsaCore_Dsp_Flow* flow = &host->data->dsps[d];
    rc = dspflow_setDspMuted(host, flow, mute);
    if (rc < 0) return rc;
    if (mute && flow->muteCount == 1) first = true;
  }
  if (first) os_sleepSettle();
  return rc;
}

bool dspflow_outputMuted(const TorsaCore_Flow_Host* host) {
  const TorsaCore_Flow_Data* data = host->data;
  if (data == nullptr || data->dspCount == 0) return false;
  for (int32_t d = 0; d < data->dspCount && d < TORSACORE_FLOW_DSPS; ++d) {
    uint8_t& muted = const_cast<uint8_t&>(data->dsps[d].outputMuted);
    if (std::atomic_ref<uint8_t>(muted).load(std::memory_order_relaxed) == 0) return false;
  }
  return true;
}
