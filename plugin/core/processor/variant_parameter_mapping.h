// QvVariantParameterMapping: the engine adapter's parameter mapping over the
// parameter functions and the linked variant's data. Those functions read a
// dictionary of values; the adapter hands over the processor's dictionary of
// pointers into the current preset, which this mapping reads into one of
// values.
//
// One mapping per processor, used under the processor's lock: the solo rule
// and the group switches, which run on the audio thread, read a mirror the
// mapping keeps. Once the mirror holds the same ids as the dictionary it is
// refreshed in place, allocating nothing; the processor calls Prepare after
// every rebuild of its dictionary so that the audio thread never meets a
// mirror of other ids.
#pragma once

#include "plugin/core/adapter/parameter_mapping.h"
#include "plugin/core/params/param_dictionary.h"

class QvVariantParameterMapping final : public IQvParameterMapping {
 public:
  QvVariantParameterMapping() = default;

  // The values of a dictionary of pointers (absent pointers as no value).
  static void CopyValues(const QvParamRefDictionary& refs, QvParamDictionary& out);
  // Makes the mirror hold the ids of refs (allocating when they differ).
  void Prepare(const QvParamRefDictionary& refs) const;

  int32_t ParamPosition(uint32_t id) const override;
  bool IsEnableId(uint32_t id) const override;
  void MixerSoloRule(const QvParamRefDictionary& dictionary, uint32_t changedId,
                     const TorsaCore_Param_Value& newValue, bool mutes[3]) const override;
  uint32_t GroupExpansion(bool pedals, bool switchValue, const QvParamRefDictionary& dictionary,
                          QvParamPair out[kMaxExpansion]) const override;
  int64_t OverrideId(uint32_t id) const override;
  int32_t FixedPositionModel(uint32_t code) const override;
  int32_t AmpModel(const QvParamRefDictionary& dictionary) const override;
  void ChannelModels(const QvParamRefDictionary& dictionary, int32_t& channel1,
                     int32_t& channel2) const override;
  int32_t RoomModel(const QvParamRefDictionary& dictionary) const override;
  bool FindParamDescriptor(uint32_t id, bool monoOutput, int32_t positionModel, int32_t ampModel,
                           TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override,
                           QvEngineParamDescriptor& out) const override;
  bool BuildEnginePreset(const QvParamRefDictionary& dictionary, bool monoOutput, bool userIr1, bool userIr2,
                         TorsaCore_Preset_Image& image) const override;

 private:
  // The mirror with refs' values, refreshed in place when it holds the same
  // ids.
  const QvParamDictionary& Mirror(const QvParamRefDictionary& refs) const;

  mutable QvParamDictionary mirror_;
};
