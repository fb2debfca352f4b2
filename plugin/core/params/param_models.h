// Where parameters go in the engine: the engine position of a parameter id
// and the engine model (catalog index) of its group, and the models a
// preset's dictionary puts at the positions that change with it (the
// amplifier, the two cabinet channels and the room).
//
// Positions are the engine's flow positions of DSP 0: 0 path A's input,
// 1-8 its slots, 9 its output, 11-14 path B's slots, 19 the join.
#pragma once

#include <cstdint>

#include "plugin/core/params/param_dictionary.h"

enum : int32_t {
  kQvModelNone = -1,
  kQvModelMixer = 2,  // the stereo mixer; the mono mixer is the next model
  kQvModelSplit = 4,
  kQvModelInput = 8,
  kQvModelOutput = 9,
  kQvModelUserIr = 40,
};

enum : int32_t {
  kQvPositionInput = 0,
  kQvPositionEq = 6,
  kQvPositionOutput = 9,
  kQvPositionAmp = 11,
  kQvPositionChannel1 = 12,
  kQvPositionChannel2 = 13,
  kQvPositionRoom = 14,
  kQvPositionJoin = 19,
};

// -> the engine position of an id, or -1 (processor ids, 0x200, and ids of
// no group with a place).
int32_t QvParamPosition(uint32_t id);

// -> the engine model of a group (the mixer's is the mono one when
// monoOutput is set), or -1.
int32_t QvGroupModel(uint32_t group, bool monoOutput);

// -> the variant's model at a position code.
int32_t QvFixedPositionModel(int32_t code);

// -> the amplifier model the dictionary's amplifier type (0xb00) and
// sub-model selectors pick (type 0 or none: model 12), or -1 for a type
// outside 0-11.
int32_t QvAmpModel(const QvParamDictionary& dictionary);

// -> the cabinet model of a cabinet type 0-11, or -1.
int32_t QvCabTypeToModelId(int32_t type);

// The models of mixer channels 1 and 2: the cabinet of 0xb01, or the
// user-impulse-response model where 0x400 (0x500) is set.
void QvChannelModels(const QvParamDictionary& dictionary, int32_t* out1, int32_t* out2);

// -> the room that goes with the dictionary's cabinet, or -1.
int32_t QvRoomModel(const QvParamDictionary& dictionary);

// -> the room paired with a cabinet model, or -1.
int32_t QvRoomOfCabinet(int32_t cabinet);
bool QvIsCabinetModel(int32_t model);  // the first model of a cabinet/room pair
bool QvIsRoomModel(int32_t model);     // the second
bool QvIsAmpModel(int32_t model);
bool QvIsPostEffectModel(int32_t model);

// -> the catalog kind a placed model's record carries: 17 amplifiers, 20
// the user impulse response, 8 post effects, 1 cabinets, rooms and the rest.
int32_t QvModelCategory(int32_t model);
