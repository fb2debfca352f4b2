// The engine entries the processing core calls, as one table of function
// pointers. By default they are the engine's own yq_ entries; a test installs
// a table of its own (one that records each call and forwards it, say) and
// puts the default back when it is done.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/interface/torsacore.h"

struct QvEngineTable {
  TorsaCore_Result (*init)(const char* firstPath, const char* secondPath);
  TorsaCore_Result (*exit)(uint8_t force);
  int32_t (*getStatus)();
  int32_t (*getVersion)(char* buffer, size_t capacity);
  TorsaCore_Result (*create)(const TorsaCore_Resource_Source* source, int32_t* outIndex);
  TorsaCore_Result (*release)(int32_t index);
  TorsaCore_Result (*render)(int32_t index, const float* const* inputs, float* const* outputs, int32_t frames,
                             uint8_t runControl);
  TorsaCore_Result (*getLatency)(int32_t index, int32_t* out);
  TorsaCore_Result (*mute)(int32_t index, uint8_t mute);
  TorsaCore_Result (*disableDspLimits)(int32_t index, uint8_t disable);
  TorsaCore_Result (*setGlobalParameter)(int32_t index, int32_t id, const TorsaCore_Param_Value* value);
  TorsaCore_Result (*setParameter)(int32_t index, TorsaCore_Flow_Pos position, const TorsaCore_Param_Id* id,
                                   const TorsaCore_Param_Value* value);
  TorsaCore_Result (*setBranchInputParameter)(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                              const TorsaCore_Param_Value* value);
  TorsaCore_Result (*setBranchOutputParameter)(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                               const TorsaCore_Param_Value* value);
  TorsaCore_Result (*setJoinParam)(int32_t index, int32_t dsp, const TorsaCore_Param_Id* id,
                                   const TorsaCore_Param_Value* value);
  TorsaCore_Result (*setBypass)(int32_t index, TorsaCore_Flow_Pos position, uint8_t bypass);
  TorsaCore_Result (*loadPreset)(int32_t index, const TorsaCore_Preset_Image* image, size_t size,
                                 uint8_t resetFirst);
  TorsaCore_Result (*loadIR)(int32_t index, uint8_t irIndex, uint8_t type, int32_t samples, const void* data,
                             size_t bytes);
  TorsaCore_Result (*setTuner)(int32_t index, uint8_t on, TorsaCore_Change_Callback noteCallback);
  TorsaCore_Result (*sampleTuner)(int32_t index, int32_t* note, int32_t* deviation);
  TorsaCore_Result (*setTunerReferenceFrequency)(int32_t index, float hz);
};

// The engine's own entries.
const QvEngineTable& QvEngineDefaultTable();
// The table in use.
const QvEngineTable& QvEngine();
// Installs table (null: the default). The table must outlive its use; install
// it while no adapter is calling the engine.
void QvInstallEngineTable(const QvEngineTable* table);
