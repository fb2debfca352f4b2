/*
 * Answers questions about parameter ids by arithmetic on the id and by two small tables of group
 * ends. The delay functions all rest on QvIsStereoDelayGroup, so an id or group outside the three
 * stereo delays gets -1 or false from each of them. Parameter values appear only in
 * QvMonoOverride, which hands out fixed ones. No state is kept, so the functions can be called in
 * any order.
 */
#include "plugin/core/params/param_ids.h"

#include "plugin/core/params/param_values.h"

namespace {

struct GroupLast {
  uint32_t group;
  uint32_t last;
};

// The last id of every group. The last ids of the pedal groups 0x1500 and
// 0x1700 follow their models' parameter counts.
constexpr GroupLast kGroupLast[] = {
    {0x000, 0x003},   {0x100, 0x102},   {0x200, 0x202},   {0x400, 0x404},   {0x500, 0x504},
    {0x600, 0x601},   {0x700, 0x701},   {0x800, 0x80e},   {0x900, 0x902},   {0xa00, 0xa0d},
    {0xb00, 0xb01},   {0xc00, 0xc03},   {0xd00, 0xd00},   {0x1000, 0x1003}, {0x1100, 0x1105},
    {0x1200, 0x1208}, {0x1300, 0x1302}, {0x1400, 0x1406}, {0x1500, 0x1503}, {0x1600, 0x1605},
    {0x1700, 0x1705}, {0x1800, 0x1804}, {0x1900, 0x1903}, {0x2000, 0x2007}, {0x2100, 0x2105},
    {0x2200, 0x2205}, {0x2300, 0x2308}, {0x2400, 0x2407}, {0x2500, 0x2508}, {0x2600, 0x2608},
    {0x2700, 0x2706}, {0x2800, 0x280d}, {0x2900, 0x2909}, {0x2a00, 0x2a07}, {0x2b00, 0x2b08},
    {0x3000, 0x300c}, {0x3100, 0x3110}, {0x3200, 0x3210}, {0x3300, 0x330b}, {0x3400, 0x3410},
};

// The key leaves out the class part, while the last id includes it: 0xf000 stands for the ids
// 0x1f000 to 0x1f003.
constexpr GroupLast kGlobalGroupLast[] = {{0xf000, 0x1f003}, {0xf200, 0x1f201}};

uint32_t Low(uint32_t id) { return id & 0xffu; }

// The group keeps every bit above the low byte, so 0x13104 has group 0x13100 and is not mistaken
// for an id of delay 0x3100.
bool InDelay(uint32_t id) { return QvIsStereoDelayGroup(QvParamGroup(id)); }

}  // namespace

int32_t QvGroupLastId(uint32_t group) {
  // The match is on the exact group base. An id inside a group, such as 0x3104, finds nothing, so
  // the low byte has to be cleared first.
  for (const GroupLast& g : kGroupLast) {
    if (g.group == group) return static_cast<int32_t>(g.last);
  }
  return -1;
}

int32_t QvGetParamGroupLastId(uint32_t paramClass, uint32_t groupBase) {
  if (paramClass == 0) return QvGroupLastId(groupBase);
  if (paramClass == 1) {
    for (const GroupLast& g : kGlobalGroupLast) {
      if (g.group == groupBase) return static_cast<int32_t>(g.last);
    }
  }
  return -1;
}

bool QvIsStereoDelayGroup(uint32_t group) { return group == 0x3100 || group == 0x3200 || group == 0x3400; }

int32_t QvGetStereoPartnerParamId(uint32_t id) {
  if (!InDelay(id)) return -1;
  const uint32_t low = Low(id);
  // Left and right hold the same three controls, three ids apart. 0x3104 gives 0x3107, and 0x3107
  // gives 0x3104 back.
  if (low >= 0x03 && low <= 0x05) return static_cast<int32_t>(id + 3);
  if (low >= 0x06 && low <= 0x08) return static_cast<int32_t>(id - 3);
  return -1;
}

// Relies on each note id sitting directly above its sync id, at low bytes 4/5 and 7/8;
// QvNoteToSyncParamId undoes the step.
int32_t QvSyncToNoteParamId(uint32_t id) { return QvIsDelaySyncParamId(id) ? static_cast<int32_t>(id + 1) : -1; }

int32_t QvNoteToSyncParamId(uint32_t id) { return QvIsDelayNoteParamId(id) ? static_cast<int32_t>(id - 1) : -1; }

bool QvDelayLeftParamIds(uint32_t group, uint32_t out[3]) {
  if (!QvIsStereoDelayGroup(group)) return false;
  // Group 0x3200 gives 0x3203, 0x3204 and 0x3205. The array must have room for all three.
  for (uint32_t k = 0; k < 3; ++k) out[k] = group + 3 + k;
  return true;
}

int32_t QvDelayLinkParamId(uint32_t group) {
  return QvIsStereoDelayGroup(group) ? static_cast<int32_t>(group + 9) : -1;
}

bool QvIsDelayRightParamId(uint32_t id) { return InDelay(id) && Low(id) >= 0x06 && Low(id) <= 0x08; }
bool QvIsDelaySyncParamId(uint32_t id) { return InDelay(id) && (Low(id) == 0x04 || Low(id) == 0x07); }
bool QvIsDelayNoteParamId(uint32_t id) { return InDelay(id) && (Low(id) == 0x05 || Low(id) == 0x08); }
bool QvIsDelayLinkParamId(uint32_t id) { return InDelay(id) && Low(id) == 0x09; }
bool QvIsDelayModeParamId(uint32_t id) { return InDelay(id) && Low(id) == 0x01; }

int32_t QvSoloToMuteParamId(uint32_t id) {
  switch (id) {
    case kQvIdMixerSolo1:
    case kQvIdMixerSolo2:
    case kQvIdMixerSoloRoom:
      // Works because each solo id is one above its channel's mute; renumbering the mixer ids
      // would break this.
      return static_cast<int32_t>(id - 1);
    default:
      return -1;
  }
}

uint32_t QvMixerParamClass(uint32_t id) {
  switch (id) {
    case kQvIdMixerMute1:
    case kQvIdMixerSolo1:
    case kQvIdMixerMute2:
    case kQvIdMixerSolo2:
    case kQvIdMixerMuteRoom:
    case kQvIdMixerSoloRoom:
      return 0x401;
    default:
      return 0x400;
  }
}

bool QvIsUserIrFlagParamId(uint32_t id) { return id == kQvIdUserIr1 || id == kQvIdUserIr2; }

bool QvIsAmpSubModelParamId(uint32_t id) {
  switch (id) {
    case 0x2000:
    case 0x2500:
    case 0x2600:
    case 0x2800:
    case 0x2a00:
    case 0x2b00:
      return true;
    default:
      return false;
  }
}

// The low byte and the inclusive range decide, without a look at the group table: 0x1900 passes,
// 0x1904 and 0x1a00 do not.
bool QvIsPedalEnableParamId(uint32_t id) { return Low(id) == 0 && id >= 0x1000 && id <= 0x1900; }
bool QvIsPostEnableParamId(uint32_t id) { return Low(id) == 0 && id >= 0x3000 && id <= 0x3400; }

bool QvIsEnableParamId(uint32_t id) {
  return id == 0x100 || id == kQvIdEqEnable || QvIsPedalEnableParamId(id) || QvIsPostEnableParamId(id);
}

bool QvMonoOverride(uint32_t id, TorsaCore_Param_Value* out) {
  TorsaCore_Param_Value v;
  // Each case builds the value in a fixed kind: the delay modes are ints, the links bools, and the
  // rest floats.
  switch (id) {
    case kQvIdMixerPan1:
    case kQvIdMixerPan2:
    case kQvIdMixerPanRoom:
    case 0x3007:
    case 0x3008:
      v = QvFloatValue(0.5f);
      break;
    case 0x3101:
    case 0x3201:
    case 0x3401:
      v = QvIntValue(0);
      break;
    case 0x3109:
    case 0x3209:
    case 0x3409:
      v = QvBoolValue(false);
      break;
    case 0x310a:
    case 0x320a:
    case 0x340a:
      v = QvFloatValue(0.0f);
      break;
    default:
      return false;
  }
  // With a null out the answer is still true, so a caller can ask just whether an id has an
  // override.
  if (out != nullptr) *out = v;
  return true;
}
