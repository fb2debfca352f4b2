// IQvParameterMapping: what the engine adapter needs of the product's
// parameter vocabulary to turn host parameter changes and presets into engine
// terms: the engine position of an id, its engine parameter descriptor, the
// models the variant places, the mixer's solo rule, the group switches'
// expansions and the engine preset builder. The variant's parameter tables
// implement it; the adapter holds no parameter knowledge of its own beyond
// the id groups it treats specially.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "foundation/qv_dictionary.h"

// Parameter id -> a pointer at that id's value inside the current preset's
// value list, so that writing through it edits the preset in place. (The
// parameter functions' own QvParamDictionary, param_dictionary.h, holds
// values; the variant's mapping reads this one into it.)
using QvParamRefDictionary = QvDictionary<unsigned int, TorsaCore_Param_Value*>;

// What the adapter sends for one host id: the engine parameter index (-1:
// nothing is sent) and the range a value must lie in; min's kind is the kind
// the engine takes.
struct QvEngineParamDescriptor {
  int32_t engineIndex = -1;
  TorsaCore_Param_Value min{};
  TorsaCore_Param_Value max{};
};

struct QvParamPair {
  uint32_t id = 0;
  TorsaCore_Param_Value value{};
};

class IQvParameterMapping {
 public:
  static constexpr uint32_t kMaxExpansion = 16;

  virtual ~IQvParameterMapping() = default;

  // The engine position code of an id (0..19 in DSP 0), or -1 for none.
  virtual int32_t ParamPosition(uint32_t id) const = 0;
  // True for the models' on/off ids.
  virtual bool IsEnableId(uint32_t id) const = 0;
  // The three effective mixer mutes (channels 1, 2 and the room) once
  // changedId holds newValue, the other values coming from the dictionary.
  virtual void MixerSoloRule(const QvParamRefDictionary& dictionary, uint32_t changedId,
                             const TorsaCore_Param_Value& newValue, bool mutes[3]) const = 0;
  // The on/off ids of the pedal group (pedals true) or of the post-effect
  // group, each with the value the group switch gives it. -> the pair count
  virtual uint32_t GroupExpansion(bool pedals, bool switchValue, const QvParamRefDictionary& dictionary,
                                  QvParamPair out[kMaxExpansion]) const = 0;
  // The id whose integer value qualifies a value of id (a delay note's sync
  // mode), or -1.
  virtual int64_t OverrideId(uint32_t id) const = 0;

  // The model the variant keeps at position code 0..9, or -1.
  virtual int32_t FixedPositionModel(uint32_t code) const = 0;
  // The models a dictionary places at codes 11 (amplifier), 12 and 13 (mixer
  // channels 1 and 2) and 14 (room); -1 for none.
  virtual int32_t AmpModel(const QvParamRefDictionary& dictionary) const = 0;
  virtual void ChannelModels(const QvParamRefDictionary& dictionary, int32_t& channel1,
                             int32_t& channel2) const = 0;
  virtual int32_t RoomModel(const QvParamRefDictionary& dictionary) const = 0;

  // The descriptor of id for the model at its position (-1: any) and the
  // amplifier model. A host id that reaches the engine through another row
  // has *value converted in place (with override when given) and that row's
  // descriptor returned. -> false when there is none.
  virtual bool FindParamDescriptor(uint32_t id, bool monoOutput, int32_t positionModel, int32_t ampModel,
                                   TorsaCore_Param_Value* value, const TorsaCore_Param_Value* override,
                                   QvEngineParamDescriptor& out) const = 0;

  // Fills the engine preset image a dictionary makes. userIr1 and userIr2:
  // the preset's first and second impulse-response records name a file.
  // -> false when the dictionary cannot be built into an image.
  virtual bool BuildEnginePreset(const QvParamRefDictionary& dictionary, bool monoOutput, bool userIr1,
                                 bool userIr2, TorsaCore_Preset_Image& image) const = 0;

 protected:
  IQvParameterMapping() = default;
  IQvParameterMapping(const IQvParameterMapping&) = default;
  IQvParameterMapping& operator=(const IQvParameterMapping&) = default;
};
