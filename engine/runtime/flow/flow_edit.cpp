// The flow host's writer/reader protocol, the counted mute of a DSP and the
// engine's immediate-parameter flag.
#include <atomic>

#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/flow/flow_host.h"
#include "engine/runtime/os/os_sleep.h"

// On success the caller owns the edit side with the mutex released, and must call dspflow_endEdit.
// After a failure it must not, as that would clear another writer's busy mark. A thread that
// already holds either side would wait here for itself.
TorsaCore_Result dspflow_beginEdit(TorsaCore_Flow_Host* host) {
  TorsaCore_Flow_Edit_State* edit = host->edit;
  TorsaCore_Result rc = os_mutexLock(&edit->lock);
  if (rc < 0) return rc;
  // Tested again after each wake-up, because another waiter may have got in first.
  while (edit->busy || edit->readers != 0) {
    rc = os_condWait(edit->cond, &edit->lock);
    if (rc < 0) {
      os_mutexUnlock(&edit->lock);
      return rc;
    }
  }
  edit->busy = 1;
  os_mutexUnlock(&edit->lock);
  return TORSACORE_OK;
}

void dspflow_endEdit(TorsaCore_Flow_Host* host) {
  TorsaCore_Flow_Edit_State* edit = host->edit;
  if (os_mutexLock(&edit->lock) < 0) return;
  if (edit->busy) {
    edit->busy = 0;
    // Readers and writers wait on the same condition, so all are woken and each tests its own
    // terms again.
    os_condBroadcast(edit->cond);
  }
  os_mutexUnlock(&edit->lock);
}

TorsaCore_Result dspflow_beginRead(TorsaCore_Flow_Host* host) {
  TorsaCore_Flow_Edit_State* edit = host->edit;
  TorsaCore_Result rc = os_mutexLock(&edit->lock);
  if (rc < 0) return rc;
  // Only an active writer holds readers back; other readers do not.
  while (edit->busy) {
    rc = os_condWait(edit->cond, &edit->lock);
    if (rc < 0) {
      os_mutexUnlock(&edit->lock);
      return rc;
    }
  }
  ++edit->readers;
  os_mutexUnlock(&edit->lock);
  return TORSACORE_OK;
}

void dspflow_endRead(TorsaCore_Flow_Host* host) {
  TorsaCore_Flow_Edit_State* edit = host->edit;
  if (os_mutexLock(&edit->lock) < 0) return;
  if (edit->readers > 0) --edit->readers;
  os_condBroadcast(edit->cond);
  os_mutexUnlock(&edit->lock);
}

TorsaCore_Result dspflow_setDspMuted(TorsaCore_Flow_Host*, TorsaCore_Dsp_Flow* flow, bool mute) {
  if (mute) {
    // The count rises before anything is sent, so a caller whose mute fails still has to lower it.
    // Of mute, mute, unmute, unmute, only the first and last reach the DSP.
    if (++flow->muteCount > 1) return TORSACORE_OK;
  } else if (flow->muteCount != 0) {
    if (--flow->muteCount != 0) return TORSACORE_OK;
  }
  TorsaCore_Value value;
  dspflow_makeBoolValue(&value, mute);
  // A looper that ends the path keeps playing out of the muted DSP.
  bool looperLast = false;
  // Asked only when muting. An unmute clears the output mute regardless, since the path may have
  // changed in between.
  if (mute) dspflow_looperEndsPath(flow, &looperLast);
  if (!looperLast) {
    dspctx_setNodeValue(flow->node, flow->inlets[TORSACORE_DSP_OUTPUT_MUTE], &value);
    // The audio thread reads this flag without a lock, hence the atomic store; relaxed order is
    // enough for a flag read on its own.
    std::atomic_ref<uint8_t>(flow->outputMuted).store(mute ? 1 : 0, std::memory_order_relaxed);
  }
  return dspctx_setNodeValue(flow->node, flow->inlets[TORSACORE_DSP_MUTE], &value);
}

TorsaCore_Result dspflow_muteDsp(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, bool mute) {
  TorsaCore_Result rc = dspflow_setDspMuted(host, flow, mute);
  // Nested mutes skip the wait, since only the step from 0 to 1 changes the sound.
  if (mute && rc >= 0 && flow->muteCount == 1) os_sleepSettle();
  return rc;
}

TorsaCore_Result dspflow_setEditFlag(TorsaCore_Flow_Host* host, int32_t dsp, bool raise) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSPS) return TORSACORE_E_BAD_ARG;
  uint8_t* counters = host->data->editFlags;
  uint8_t& counter = counters[dsp];
  if (raise) {
    if (counter++ != 0) return TORSACORE_OK;
  } else {
    if (counter > 0) --counter;
    if (counter > 0) return TORSACORE_OK;
  }
  // Both DSPs run in engine 0, so its one flag stands for both counters: it
  // goes up with either and comes down only when neither is raised.
  bool others = false;
  for (int32_t d = 0; d < TORSACORE_FLOW_DSPS; ++d) {
    if (d != dsp && counters[d] != 0) others = true;
  }
  if (others) return TORSACORE_OK;
  // This takes the edit side itself, so the caller must hold neither the edit nor the read side.
  if (dspflow_beginEdit(host) < 0) return TORSACORE_OK;
  TorsaCore_Value value;
  dspflow_makeIntValue(&value, raise ? 1 : 0);
  dspctx_setEngineValue(host->dsp, 0, TORSACORE_ENGINE_VALUE_EDIT, &value);
  dspflow_endEdit(host);
  return TORSACORE_OK;
}
