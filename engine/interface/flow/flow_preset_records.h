// Reading what stands at one position of the flow into a position record,
// and applying such a record back. The records are the decoded form of the
// 458-byte images (engine/interface/images/preset_image.h). Every operation
// runs with the instance lock held by its caller.
#pragma once

#include <cstdint>

#include "engine/interface/flow/flow_position.h"
#include "engine/interface/images/preset_image.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"

// How much of a position a read takes.
enum {
  RECORD_MODE_WHOLE = 0,
  RECORD_MODE_FIRST = 1,   // a dual slot's primary half; a path B end's split or join
  RECORD_MODE_SECOND = 2,  // a dual slot's secondary half; a path B end's own block
};

// The parameter lists of a placed block: its live values, then its stored
// settings. -> 0; -3 above block 75; -21 without block record; -42 for more
// than 27 entries. Block -1 gives 0 with the lists cleared. second may be null.
TorsaCore_Result flow_readBlockParams(TorsaCore_Instance* instance, int32_t block, TorsaCore_Image_List* first,
                                      TorsaCore_Image_List* second);
// The DSP's split (join) as the embedded part of path B records.
TorsaCore_Result flow_readSplitPart(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Image_Branch* out);
TorsaCore_Result flow_readJoinPart(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Image_Branch* out);
// Fills a cleared record from the location. -> 0 or a negative code (-47
// for a location kind above 8).
TorsaCore_Result flow_readModelParams(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t mode,
                                      TorsaCore_Image_Record* out);

// Applies a record at a location (the clipboard paste and the preset images
// do). -> 0 or a negative code; -47 for a record that cannot stand there.
TorsaCore_Result flow_applyRecord(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                  const TorsaCore_Image_Record* record);
// Sends a parameter list to the block at the location: selector -3 at a
// block slot addresses the second half. -> 0 or the first error.
TorsaCore_Result flow_applyParamList(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                     int32_t selector, const TorsaCore_Image_List* list, uint8_t count);
// As flow_applyParamList with the list's own count, at most 2 at a path A output.
TorsaCore_Result flow_applyParamListLimited(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                            int32_t selector, const TorsaCore_Image_List* list);

// Whether a record may be pasted at the location: a block record's model
// must be loadable there, and a looper record needs the looper's own slot
// or none. -> true, or false with the refusal's code.
bool flow_checkPaste(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                     const TorsaCore_Image_Record* record, int32_t* code);
