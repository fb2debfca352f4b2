/*
 * Turns the processor's dictionary of value pointers into a dictionary of values and passes that
 * to the parameter functions. The solo rule and the group expansion share mirror_, which they
 * refresh on each call; the model lookups and the preset build fill a local dictionary instead.
 * Because mirror_ is mutable, those two const methods and Prepare do write shared state, so they
 * must not overlap on one object. The remaining methods only forward their arguments and never
 * touch the mirror.
 */
#include "plugin/core/processor/variant_parameter_mapping.h"

#include "plugin/core/params/engine_preset_builder.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_group_rules.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_models.h"

namespace {

// A null pointer yields a value-initialised value, so an id without a value still keeps its place
// in the copy.
TorsaCore_Param_Value ValueOf(const TorsaCore_Param_Value* pointer) {
  return pointer != nullptr ? *pointer : TorsaCore_Param_Value{};
}

// Refreshes mirror from refs when both hold the same ids in the same order.
// -> false at the first difference (the mirror then holds some new values).
bool RefreshInPlace(const QvParamRefDictionary& refs, QvParamDictionary& mirror) {
  // Walks both dictionaries in step, so no key is looked up, and the same ids in another order
  // count as a difference.
  auto* from = refs.First();
  auto* to = mirror.First();
  while (from != nullptr && to != nullptr) {
    if (from->key != to->key) return false;
    to->value = ValueOf(from->value);
    from = QvParamRefDictionary::Next(from);
    to = QvParamDictionary::Next(to);
  }
  // Both must end together. With ids 5, 7, 9 in refs and 5, 7 in the mirror, two values are
  // refreshed, then 9 is left over and the result is false.
  return from == nullptr && to == nullptr;
}

}  // namespace

void QvVariantParameterMapping::CopyValues(const QvParamRefDictionary& refs, QvParamDictionary& out) {
  // Ids that refs no longer holds would otherwise stay in out.
  out.RemoveAll();
  for (auto* node = refs.First(); node != nullptr; node = QvParamRefDictionary::Next(node)) {
    out.FindOrAdd(node->key, ValueOf(node->value));
  }
}

void QvVariantParameterMapping::Prepare(const QvParamRefDictionary& refs) const {
  Mirror(refs);
}

const QvParamDictionary& QvVariantParameterMapping::Mirror(const QvParamRefDictionary& refs) const {
  // A refresh that stops halfway does no harm, as CopyValues empties the mirror before filling it.
  // The returned reference is to mirror_ itself, so its values change with the next call.
  if (!RefreshInPlace(refs, mirror_)) CopyValues(refs, mirror_);
  return mirror_;
}

int32_t QvVariantParameterMapping::ParamPosition(uint32_t id) const {
  return QvParamPosition(id);
}

bool QvVariantParameterMapping::IsEnableId(uint32_t id) const {
  return QvIsEnableParamId(id);
}

void QvVariantParameterMapping::MixerSoloRule(const QvParamRefDictionary& dictionary, uint32_t changedId,
                                              const TorsaCore_Param_Value& newValue, bool mutes[3]) const {
  // The new value travels beside the mirror, which holds whatever the dictionary's pointers show
  // at this moment.
  const auto values = QvMixerSoloRule(Mirror(dictionary), changedId, &newValue);
  for (int k = 0; k < 3; ++k) mutes[k] = values[k].value.b != 0;
}

uint32_t QvVariantParameterMapping::GroupExpansion(bool pedals, bool switchValue,
                                                   const QvParamRefDictionary& dictionary,
                                                   QvParamPair out[kMaxExpansion]) const {
  const QvGroupExpansionList list = QvGroupExpansion(pedals, switchValue, Mirror(dictionary));
  // Keeps the writes inside out: entries beyond kMaxExpansion are dropped, and the returned count
  // covers only those written.
  const uint32_t n = list.count < kMaxExpansion ? list.count : kMaxExpansion;
  for (uint32_t k = 0; k < n; ++k) out[k] = {list.entries[k].id, list.entries[k].value};
  return n;
}

int64_t QvVariantParameterMapping::OverrideId(uint32_t id) const {
  return QvNoteToSyncParamId(id);
}

int32_t QvVariantParameterMapping::FixedPositionModel(uint32_t code) const {
  return QvFixedPositionModel(static_cast<int32_t>(code));
}

// The model lookups run off the audio thread (preset loads), on a copy of
// their own, so that the mirror keeps the processor's ids.
int32_t QvVariantParameterMapping::AmpModel(const QvParamRefDictionary& dictionary) const {
  QvParamDictionary values;
  CopyValues(dictionary, values);
  return QvAmpModel(values);
}

void QvVariantParameterMapping::ChannelModels(const QvParamRefDictionary& dictionary, int32_t& channel1,
                                              int32_t& channel2) const {
  QvParamDictionary values;
  CopyValues(dictionary, values);
  // Both channels are read from one copy, so the two models belong to the same set of values.
  QvChannelModels(values, &channel1, &channel2);
}

int32_t QvVariantParameterMapping::RoomModel(const QvParamRefDictionary& dictionary) const {
  QvParamDictionary values;
  CopyValues(dictionary, values);
  return QvRoomModel(values);
}

bool QvVariantParameterMapping::FindParamDescriptor(uint32_t id, bool monoOutput, int32_t positionModel,
                                                    int32_t ampModel, TorsaCore_Param_Value* value,
                                                    const TorsaCore_Param_Value* override,
                                                    QvEngineParamDescriptor& out) const {
  const QvParamDescriptor* descriptor =
      QvFindParamDescriptor(id, monoOutput, positionModel, ampModel, value, override);
  // When no descriptor is found, out keeps what the caller had in it. Otherwise three fields are
  // copied, so the caller holds no pointer to the descriptor.
  if (descriptor == nullptr) return false;
  out.engineIndex = descriptor->engineIndex;
  out.min = descriptor->min;
  out.max = descriptor->max;
  return true;
}

bool QvVariantParameterMapping::BuildEnginePreset(const QvParamRefDictionary& dictionary, bool monoOutput,
                                                  bool userIr1, bool userIr2,
                                                  TorsaCore_Preset_Image& image) const {
  QvParamDictionary values;
  CopyValues(dictionary, values);
  // The leading :: is needed: inside this method the plain name finds the member, which hides the
  // free function and takes other argument types.
  return ::BuildEnginePreset(values, monoOutput, userIr1, userIr2, &image);
}
