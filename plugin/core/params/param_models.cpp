/*
 * Maps parameters to engine positions and models through fixed switches and tables.
 * QvParamPosition and QvGroupModel answer from the id or group alone, while QvAmpModel,
 * QvChannelModels and QvRoomModel look at the selections in a dictionary. A cabinet type becomes a
 * cabinet model through one table, and that model leads to its room through the pair table, which
 * also decides what counts as a cabinet or a room.
 */
#include "plugin/core/params/param_models.h"

#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"

namespace {

struct Pair {
  int32_t cabinet;
  int32_t room;
};

constexpr Pair kRoomPairs[] = {{45, 49}, {46, 50}, {47, 51}, {48, 52}, {55, 56}, {57, 58},
                               {59, 60}, {61, 63}, {62, 64}, {65, 66}, {67, 68}, {69, 70}};

// Indexed by cabinet type. Each entry is also the first model of a pair in kRoomPairs, so a valid
// type has a room: type 0 gives cabinet 48 and room 52.
constexpr int32_t kCabinetOfType[] = {48, 65, 57, 55, 47, 61, 62, 46, 45, 59, 69, 67};

int32_t IntOf(const QvParamDictionary& dictionary, uint32_t id) {
  return QvParamValueAsInt(QvDictionaryValue(dictionary, id));
}

}  // namespace

int32_t QvParamPosition(uint32_t id) {
  if (QvIsProcessorParamId(id)) return -1;
  const uint32_t group = QvParamGroup(id);
  switch (group) {
    case 0x000:
      return 11;
    case 0x100:
      return 1;
    case 0x200:
      // This group spans both ends of the signal path, so the full id decides rather than the
      // group.
      if (id == kQvIdOutputLevel) return kQvPositionOutput;
      if (id == kQvIdNoiseFilter) return kQvPositionInput;
      return -1;
    case 0x400:
    case 0x600:
      return 12;
    case 0x500:
    case 0x700:
      return 13;
    case 0x800:
      return 19;
    case 0x900:
      return 14;
    case 0xa00:
      return 6;
    case 0xc00:
      // Of the bypass ids only 0xc01 has a place, the amplifier's; the others give -1.
      return id == kQvIdAmpBypass ? 11 : -1;
    // Groups listed together share one slot, so a position alone does not tell which model is
    // meant; QvGroupModel does that.
    case 0x1000:
    case 0x1400:
    case 0x1700:
      return 2;
    case 0x1100:
    case 0x1500:
    case 0x1800:
      return 3;
    case 0x1200:
    case 0x1600:
    case 0x1900:
      return 4;
    case 0x1300:
      return 5;
    case 0x3000:
    case 0x3200:
      return 7;
    case 0x3100:
    case 0x3300:
    case 0x3400:
      return 8;
    default:
      // The group is compared, not the id, so 0x2b08 still counts as part of 0x2b00 and goes to
      // the amplifier's position.
      return group >= 0x2000 && group <= 0x2b00 ? 11 : -1;
  }
}

// The answer is fixed for each group and ignores what is selected. Group 0x2800 gives 14 here,
// while QvAmpModel gives 13 for type 1 when parameter 0x2800 holds 1.
int32_t QvGroupModel(uint32_t group, bool monoOutput) {
  switch (group) {
    case 0x000:
    case 0x2200:
      return 41;
    case 0x100:
      return 33;
    case 0x400:
    case 0x500:
      return 45;
    case 0x600:
    case 0x700:
      return kQvModelUserIr;
    case 0x800:
      return kQvModelMixer + (monoOutput ? 1 : 0);
    case 0x900:
      return 49;
    case 0xa00:
      return 39;
    case 0x1000:
      return 29;
    case 0x1100:
      return 30;
    case 0x1200:
      return 31;
    case 0x1300:
      return 32;
    case 0x1400:
      return 24;
    case 0x1500:
      return 27;
    case 0x1600:
      return 28;
    case 0x1700:
      return 23;
    case 0x1800:
      return 25;
    case 0x1900:
      return 26;
    case 0x2000:
      return 43;
    case 0x2100:
      return 21;
    case 0x2300:
      return 22;
    case 0x2400:
      return 12;
    case 0x2500:
      return 17;
    case 0x2600:
      return 19;
    case 0x2700:
      return 20;
    case 0x2800:
      return 14;
    case 0x2900:
      return 15;
    case 0x2a00:
      return 16;
    case 0x2b00:
      return 71;
    case 0x3000:
      return 34;
    case 0x3100:
      return 35;
    case 0x3200:
      return 36;
    case 0x3300:
      return 38;
    case 0x3400:
      return 37;
    default:
      return kQvModelNone;
  }
}

int32_t QvAmpModel(const QvParamDictionary& dictionary) {
  // Only the value 1 selects the first model of a choice. With type 1, a selector of 0 or 2 gives
  // model 14.
  const auto selected = [&](uint32_t id) { return IntOf(dictionary, id) == 1; };
  const int32_t type = IntOf(dictionary, kQvIdAmpType);
  switch (type) {
    case 1:
      return selected(0x2800) ? 13 : 14;
    case 2:
      return 15;
    case 3:
      return selected(0x2a00) ? 16 : 54;
    case 4:
      return selected(0x2500) ? 18 : 17;
    case 5:
      return selected(0x2600) ? 53 : 19;
    case 6:
      return 20;
    case 7:
      return 41;
    case 8: {
      const int32_t sub = IntOf(dictionary, 0x2000);
      // This selector has three outcomes: 1 gives 44, 2 gives 42, and anything else 43.
      return sub == 1 ? 44 : sub == 2 ? 42 : 43;
    }
    case 9:
      return 21;
    case 10:
      return 22;
    case 11:
      return selected(0x2b00) ? 72 : 71;
    default:
      // A type value of no kind reads as 0 and so picks model 12 too.
      return type == 0 ? 12 : kQvModelNone;
  }
}

int32_t QvCabTypeToModelId(int32_t type) {
  // The bound comes from the table's size, so a longer table widens the accepted range by itself.
  if (type < 0 || type >= static_cast<int32_t>(sizeof kCabinetOfType / sizeof kCabinetOfType[0])) return kQvModelNone;
  return kCabinetOfType[type];
}

void QvChannelModels(const QvParamDictionary& dictionary, int32_t* out1, int32_t* out2) {
  const int32_t cabinet = QvCabTypeToModelId(IntOf(dictionary, kQvIdCabType));
  const auto userIr = [&](uint32_t id) { return QvParamValueAsBool(QvDictionaryValue(dictionary, id)); };
  // The two flags are independent: one channel can use the user impulse response while the other
  // keeps the cabinet. Either output may be null.
  if (out1 != nullptr) *out1 = userIr(kQvIdUserIr1) ? kQvModelUserIr : cabinet;
  if (out2 != nullptr) *out2 = userIr(kQvIdUserIr2) ? kQvModelUserIr : cabinet;
}

int32_t QvRoomModel(const QvParamDictionary& dictionary) {
  // The user impulse response flags are not looked at, so the room follows the cabinet type even
  // when both channels have left that cabinet.
  return QvRoomOfCabinet(QvCabTypeToModelId(IntOf(dictionary, kQvIdCabType)));
}

int32_t QvRoomOfCabinet(int32_t cabinet) {
  for (const Pair& pair : kRoomPairs) {
    if (pair.cabinet == cabinet) return pair.room;
  }
  return kQvModelNone;
}

bool QvIsCabinetModel(int32_t model) { return QvRoomOfCabinet(model) != kQvModelNone; }

bool QvIsRoomModel(int32_t model) {
  for (const Pair& pair : kRoomPairs) {
    if (pair.room == model) return true;
  }
  return false;
}

// The set matches what QvAmpModel can return apart from -1, so a model added there needs adding
// here.
bool QvIsAmpModel(int32_t model) {
  return (model >= 12 && model <= 22) || (model >= 41 && model <= 44) || model == 53 || model == 54 || model == 71 ||
         model == 72;
}

bool QvIsPostEffectModel(int32_t model) { return model >= 34 && model <= 38; }

int32_t QvModelCategory(int32_t model) {
  // The three tests cover separate model numbers, so their order does not matter. kQvModelNone
  // falls through to 1.
  if (QvIsAmpModel(model)) return 17;
  if (model == kQvModelUserIr) return 20;
  if (QvIsPostEffectModel(model)) return 8;
  return 1;
}
