// What the model entries remember of both DSPs' splits and joins before a
// change, and the reports of what the change moved.
#pragma once

#include <cstdint>

#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"

struct Api_Branch_Snapshot {
  int32_t split[TORSACORE_FLOW_DSP_COUNT];
  int32_t join[TORSACORE_FLOW_DSP_COUNT];
  int32_t topology[TORSACORE_FLOW_DSP_COUNT];
};

void api_snapshotBranches(TorsaCore_Instance* instance, Api_Branch_Snapshot* out);
// For DSP 0, then DSP 1: 4/7 when its split slot changed, 4/8 when its join
// slot changed and, with topology, 4/9 when its topology changed. Stops at
// the first negative result; -> the last result, `last` when nothing changed.
TorsaCore_Result api_reportBranchChanges(TorsaCore_Instance* instance, const Api_Branch_Snapshot* before,
                                         bool topology, TorsaCore_Result last);
