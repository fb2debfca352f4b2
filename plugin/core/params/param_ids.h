// The parameter id scheme: a 32-bit id whose bits 16-23 mark the
// processor's own ids (no engine mapping); otherwise the id with its low
// byte cleared is its group and the low byte the control within it. These
// are the small pure functions over ids that the mapping, the adapter and
// the dispatcher share.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

// Ids with a fixed meaning.
enum : uint32_t {
  kQvIdNoiseReduction = 0x000,
  kQvIdInputLevel = 0x200,
  kQvIdOutputLevel = 0x201,
  kQvIdNoiseFilter = 0x202,
  kQvIdUserIr1 = 0x400,
  kQvIdUserIr2 = 0x500,
  kQvIdIrSlot1 = 0x600,
  kQvIdIrSlot2 = 0x700,
  kQvIdRoomMode = 0x900,
  kQvIdEqEnable = 0xa00,
  kQvIdAmpType = 0xb00,
  kQvIdCabType = 0xb01,
  kQvIdPedalBypass = 0xc00,
  kQvIdAmpBypass = 0xc01,
  kQvIdCabMixerBypass = 0xc02,
  kQvIdPostBypass = 0xc03,
  kQvIdPresetTempo = 0xd00,
  kQvIdMasterBypass = 0x1f000,
};

// Mixer channels 1, 2 and the room: pan, volume, mute, solo and polarity.
enum : uint32_t {
  kQvIdMixerPan1 = 0x800,
  kQvIdMixerVolume1 = 0x801,
  kQvIdMixerMute1 = 0x802,
  kQvIdMixerSolo1 = 0x803,
  kQvIdMixerPolarity1 = 0x804,
  kQvIdMixerPan2 = 0x805,
  kQvIdMixerVolume2 = 0x806,
  kQvIdMixerMute2 = 0x807,
  kQvIdMixerSolo2 = 0x808,
  kQvIdMixerPolarity2 = 0x809,
  kQvIdMixerPanRoom = 0x80a,
  kQvIdMixerVolumeRoom = 0x80b,
  kQvIdMixerMuteRoom = 0x80c,
  kQvIdMixerSoloRoom = 0x80d,
  kQvIdMasterFader = 0x80e,
};

inline bool QvIsProcessorParamId(uint32_t id) { return (id & 0x00ff0000u) != 0; }
inline uint32_t QvParamGroup(uint32_t id) { return id & ~0xffu; }

// -> the last id of a group (the first being the group itself), or -1 for
// a value that is no group.
int32_t QvGroupLastId(uint32_t group);
// The same for a class of ids: class 0 the preset parameters (as
// QvGroupLastId), class 1 the processor's globals (0xf000 -> 0x1f003,
// 0xf200 -> 0x1f201); a group's first id is class x 0x10000 + group.
int32_t QvGetParamGroupLastId(uint32_t paramClass, uint32_t groupBase);

// The stereo delays 0x3100, 0x3200 and 0x3400: left controls 0x3x03-0x3x05,
// right controls 0x3x06-0x3x08, sync and note 0x3x04/0x3x05 (left) and
// 0x3x07/0x3x08 (right), the mode 0x3x01 and the stereo link 0x3x09.
bool QvIsStereoDelayGroup(uint32_t group);
// -> the other side's control (0x3x03-0x3x05 <-> 0x3x06-0x3x08), or -1.
int32_t QvGetStereoPartnerParamId(uint32_t id);
// -> the note id of a sync id (0x3x04 -> 0x3x05, 0x3x07 -> 0x3x08), or -1.
int32_t QvSyncToNoteParamId(uint32_t id);
// -> the sync id of a note id, or -1.
int32_t QvNoteToSyncParamId(uint32_t id);
// The left triple 0x3x03, 0x3x04, 0x3x05 of a delay group into out; false
// (out untouched) for any other group.
bool QvDelayLeftParamIds(uint32_t group, uint32_t out[3]);
// -> the stereo-link id of a delay group (0x3x09), or -1.
int32_t QvDelayLinkParamId(uint32_t group);
bool QvIsDelayRightParamId(uint32_t id);
bool QvIsDelaySyncParamId(uint32_t id);
bool QvIsDelayNoteParamId(uint32_t id);
bool QvIsDelayLinkParamId(uint32_t id);
bool QvIsDelayModeParamId(uint32_t id);

// -> the mute of the channel whose solo this is (0x803 -> 0x802, 0x808 ->
// 0x807, 0x80d -> 0x80c), or -1.
int32_t QvSoloToMuteParamId(uint32_t id);
// -> the class of a mixer id: 0x401 for mutes and solos, 0x400 for the rest.
uint32_t QvMixerParamClass(uint32_t id);

// 0x400 and 0x500: a user impulse response is active on mixer channel 1 or 2.
bool QvIsUserIrFlagParamId(uint32_t id);
// 0x2000, 0x2500, 0x2600, 0x2800, 0x2a00, 0x2b00: pick an amplifier's sub-model.
bool QvIsAmpSubModelParamId(uint32_t id);
// The on/off ids of the pedals (0x1000-0x1900) and post effects
// (0x3000-0x3400), low byte 0.
bool QvIsPedalEnableParamId(uint32_t id);
bool QvIsPostEnableParamId(uint32_t id);
// The models' on/off ids: the capo 0x100, the EQ 0xa00, pedals and post effects.
bool QvIsEnableParamId(uint32_t id);

// The value an id takes while the output is mono (pans centred, the delays'
// stereo mode, link and spread off), into *out. -> false, out untouched,
// for ids that have none.
bool QvMonoOverride(uint32_t id, TorsaCore_Param_Value* out);
