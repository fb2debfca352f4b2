/*
 * Derives the values of parameters that move together and returns them for the caller to apply;
 * the dictionary is only read here. The solo rule folds three solos and three mutes into effective
 * mutes, while the group expansion turns one bypass switch into a list of on/off entries.
 */
#include "plugin/core/params/param_group_rules.h"

#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"

std::array<TorsaCore_Param_Value, 3> QvMixerSoloRule(const QvParamDictionary& dictionary, uint32_t changedId,
                                                     const TorsaCore_Param_Value* newValue) {
  constexpr uint32_t kSolos[3] = {kQvIdMixerSolo1, kQvIdMixerSolo2, kQvIdMixerSoloRoom};
  constexpr uint32_t kMutes[3] = {kQvIdMixerMute1, kQvIdMixerMute2, kQvIdMixerMuteRoom};
  auto read = [&](uint32_t id) {
    if (newValue != nullptr && id == changedId) return QvParamValueAsBool(*newValue);
    return QvParamValueAsBool(QvDictionaryValue(dictionary, id));
  };
  bool solo[3];
  bool anySolo = false;
  for (int k = 0; k < 3; ++k) {
    solo[k] = read(kSolos[k]);
    anySolo = anySolo || solo[k];
  }
  std::array<TorsaCore_Param_Value, 3> mutes;
  // Needs the finished anySolo, hence a second loop. With only solo 1 on, channel 2 and the room
  // come out muted and channel 1 keeps its own mute.
  for (int k = 0; k < 3; ++k) mutes[k] = QvBoolValue(read(kMutes[k]) || (!solo[k] && anySolo));
  return mutes;
}

QvGroupExpansionList QvGroupExpansion(bool pedals, bool switchValue, const QvParamDictionary& dictionary) {
  const QvVariantData& variant = QvVariantRecord();
  const auto groups = pedals ? variant.pedalGroups : variant.postGroups;
  QvGroupExpansionList list;
  for (uint32_t group : groups) {
    // Groups beyond the capacity are dropped, so entries is not overrun.
    if (list.count == QvGroupExpansionList::kCapacity) break;
    const bool on = QvParamValueAsBool(QvDictionaryValue(dictionary, group)) && !switchValue;
    list.entries[list.count++] = {group, QvBoolValue(on)};
  }
  return list;
}
