// Cabinet blocks take their impulse response from their cabinet's grid: the
// flow layer reads the block's microphone, distance, position and angle and
// sends it a freshly interpolated response whenever one of them changes.
// Every operation runs with the instance lock held by its caller.
#pragma once

#include <cstdint>

#include "engine/interface/flow/flow_position.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"

// The parameter indices, in the model of one half of the block at a
// location, of the four parameters that shape the response and of the one
// that takes it. -> 0 or the first lookup's code (-21 for a model without
// one of them).
struct TorsaCore_Cab_Param_Indices {
  uint8_t mic;
  uint8_t distance;
  uint8_t position;
  uint8_t angle;
  uint8_t target;
};

TorsaCore_Result flow_readCabParamIndices(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                          int32_t half, TorsaCore_Cab_Param_Indices* out);

// -> whether the half of the model stands in the catalog's cabinet group
bool flow_halfIsCabinet(const TorsaCore_Model_Record* model, int32_t half);

// Interpolates the response of the cabinet half of the model at the location
// from the block's current parameters and sends it to the block. -> 0; -3
// for a catalog index outside 0..72; -45 for a model that is no cabinet or
// whose cabinet has no grid; a lookup's or the flow host's code. On failure
// the block keeps its previous response.
TorsaCore_Result flow_refreshCabResponse(TorsaCore_Instance* instance, const TorsaCore_Model_Record* model,
                                         int32_t half, const TorsaCore_Location* location);

// After a parameter write: refreshes the half's response when the written
// parameter shapes it and refreshes are not suppressed. The write itself
// stands whatever the refresh answers. -> the refresh's result, or 0 when
// none was due.
TorsaCore_Result flow_refreshCabAfterWrite(TorsaCore_Instance* instance, const TorsaCore_Model_Record* model,
                                           int32_t half, const TorsaCore_Location* location,
                                           const TorsaCore_Param_Id* id);
