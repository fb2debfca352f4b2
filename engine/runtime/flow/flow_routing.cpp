// Path routing by DSP index, with the value checked first, and the same
// inside the edit side of the flow host's protocol.
#include "engine/runtime/flow/flow_edits.h"

namespace {

// Sets a path's source or sink on a DSP given by index. Both pairs of public functions end in
// route, which checks the value, finds the DSP and hands over to the setter for that direction.
// The checked pair opens no edit itself, while the locked pair wraps the same call in one.
TorsaCore_Result route(TorsaCore_Flow_Host* host, int32_t path, int32_t dsp, int32_t value, bool output) {
  // Only the upper end is tested here; negative values and bad paths are refused further down, in
  // setRoute.
  if (value >= (output ? TORSACORE_FLOW_SINKS : TORSACORE_FLOW_SOURCES)) return TORSACORE_E_BAD_ARG;
  TorsaCore_Dsp_Flow* flow = nullptr;
  TorsaCore_Result rc = dspflow_getDsp(host, dsp, &flow);
  if (rc < 0) return rc;
  return output ? dspflow_setOutputSink(host, flow, path, value) : dspflow_setInputSource(host, flow, path, value);
}

TorsaCore_Result routeLocked(TorsaCore_Flow_Host* host, int32_t path, int32_t dsp, int32_t value, bool output) {
  TorsaCore_Result rc = dspflow_beginEdit(host);
  if (rc < 0) return rc;
  rc = route(host, path, dsp, value, output);
  // The edit is closed even when routing failed, and the routing result is what the caller gets.
  dspflow_endEdit(host);
  return rc;
}

}  // namespace

TorsaCore_Result dspflow_setInputSourceChecked(TorsaCore_Flow_Host* host, int32_t path, int32_t dsp, int32_t source) {
  return route(host, path, dsp, source, false);
}

TorsaCore_Result dspflow_setOutputSinkChecked(TorsaCore_Flow_Host* host, int32_t path, int32_t dsp, int32_t sink) {
  return route(host, path, dsp, sink, true);
}

TorsaCore_Result dspflow_setInputSourceLocked(TorsaCore_Flow_Host* host, int32_t path, int32_t dsp, int32_t source) {
  return routeLocked(host, path, dsp, source, false);
}

TorsaCore_Result dspflow_setOutputSinkLocked(TorsaCore_Flow_Host* host, int32_t path, int32_t dsp, int32_t sink) {
  return routeLocked(host, path, dsp, sink, true);
}
