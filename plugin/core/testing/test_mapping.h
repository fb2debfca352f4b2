// A parameter mapping for the adapter's tests: the id groups, the solo rule,
// the group expansions and the groups' models as the Vorn variant has them,
// with the descriptors of the generated model tables (links left out). The
// models a dictionary places and the preset image it builds are whatever a
// test sets.
#pragma once

#include <cstring>
#include <map>

#include "plugin/core/adapter/parameter_mapping.h"
#include "plugin/core/params/model_tables.h"

namespace testmapping {

// Type 1 marks a bool, held in value.b as 0 or 1. Int uses type 2 with value.i, and Float uses
// type 3 with value.f.
inline TorsaCore_Param_Value Bool(bool b) {
  TorsaCore_Param_Value v{};
  v.type = 1;
  v.value.b = b ? 1 : 0;
  return v;
}
inline TorsaCore_Param_Value Int(int32_t i) {
  TorsaCore_Param_Value v{};
  v.type = 2;
  v.value.i = i;
  return v;
}
inline TorsaCore_Param_Value Float(float f) {
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = f;
  return v;
}

// Answers the adapter from fixed rules on the id's bits and from public members that a test
// changes directly.
class TestMapping : public IQvParameterMapping {
 public:
  // A descriptor given by hand for one id. It takes precedence over the model tables in
  // FindParamDescriptor.
  struct Row {
    int32_t engineIndex;
    TorsaCore_Param_Value min;
    TorsaCore_Param_Value max;
  };

  TestMapping() {
    // These ids get their ranges here and the engine index -1, so looking them up never reaches
    // the model tables.
    rows[0x200] = {-1, Float(-120.0f), Float(18.0f)};
    for (uint32_t id : {0xb00u, 0xb01u}) rows[id] = {-1, Int(0), Int(12)};
    for (uint32_t id : {0xc00u, 0xc01u, 0xc02u, 0xc03u}) rows[id] = {-1, Bool(false), Bool(true)};
  }

  // Expects the id already masked with 0xff00. Only group 0x800 depends on mono; a group without a
  // fixed model gives -1.
  static int32_t GroupModel(uint32_t group, bool mono) {
    switch (group) {
      case 0x100: return 33;
      case 0x400:
      case 0x500: return 45;
      case 0x800: return mono ? 3 : 2;
      case 0x900: return 49;
      case 0xa00: return 39;
      case 0x1000: return 29;
      case 0x1100: return 30;
      case 0x1200: return 31;
      case 0x1300: return 32;
      case 0x3000: return 34;
      case 0x3100: return 35;
      default: return -1;
    }
  }
  static bool IsCabinet(int32_t m) {
    for (int32_t c : {45, 46, 47, 48, 55, 57, 59, 61, 62, 65, 67, 69}) if (m == c) return true;
    return false;
  }
  static bool IsRoom(int32_t m) {
    for (int32_t r : {49, 50, 51, 52, 56, 58, 60, 63, 64, 66, 68, 70}) if (m == r) return true;
    return false;
  }
  // The last two tables are shared: the last but one serves every cabinet model and the last every
  // room model, so 57 and 45 give the same table. Other models are found by their header, and null
  // means that no table has the model.
  static const QvModelTable* TableOf(int32_t model) {
    if (IsCabinet(model)) return &kQvModelTables[kQvModelTableCount - 2];
    if (IsRoom(model)) return &kQvModelTables[kQvModelTableCount - 1];
    for (size_t k = 0; k < kQvModelTableCount; ++k) {
      if (kQvModelTables[k].header.model == model) return &kQvModelTables[k];
    }
    return nullptr;
  }

  // Position code of an id, or -1 when it has none. The low byte is masked off first, so 0x1405
  // falls in group 0x1400 and gives 2, as 0x1000 and 0x1700 do.
  int32_t ParamPosition(uint32_t id) const override {
    if (id & 0xff0000u) return -1;
    const uint32_t group = id & 0xff00;
    if (group == 0x000) return 11;
    if (group == 0x100) return 1;
    // Here and in group 0xc00 the position hangs on the full id, not on the group.
    if (group == 0x200) return id == 0x201 ? 9 : id == 0x202 ? 0 : -1;
    if (group == 0x400 || group == 0x600) return 12;
    if (group == 0x500 || group == 0x700) return 13;
    if (group == 0x800) return 19;
    if (group == 0x900) return 14;
    if (group == 0xa00) return 6;
    if (group == 0xc00) return id == 0xc01 ? 11 : -1;
    if (group == 0x1000 || group == 0x1400 || group == 0x1700) return 2;
    if (group == 0x1100 || group == 0x1500 || group == 0x1800) return 3;
    if (group == 0x1200 || group == 0x1600 || group == 0x1900) return 4;
    if (group == 0x1300) return 5;
    if (group >= 0x2000 && group <= 0x2b00) return 11;
    if (group == 0x3000 || group == 0x3200) return 7;
    if (group == 0x3100 || group == 0x3300 || group == 0x3400) return 8;
    return -1;
  }
  // 0x100 and 0xa00 are named because they lie outside the two ranges. Within the ranges only an
  // id with a zero low byte counts: 0x1100 does, 0x1101 does not.
  bool IsEnableId(uint32_t id) const override {
    if (id == 0x100 || id == 0xa00) return true;
    if ((id & 0xff) != 0) return false;
    return (id >= 0x1000 && id <= 0x1900) || (id >= 0x3000 && id <= 0x3400);
  }
  // A channel is muted by its own mute, or when another channel is soloed and it is not. Soloing
  // 0x803 with nothing else set gives false, true, true. A solo does not lift the channel's own
  // mute.
  void MixerSoloRule(const QvParamRefDictionary& d, uint32_t changedId, const TorsaCore_Param_Value& newValue,
                     bool mutes[3]) const override {
    const uint32_t solos[3] = {0x803, 0x808, 0x80d};
    const uint32_t muteIds[3] = {0x802, 0x807, 0x80c};
    auto value = [&](uint32_t id) {
      // The changed id takes its new value, so the result is right whether or not the dictionary
      // already holds the change. An id without a node or value counts as off.
      if (id == changedId) return newValue.value.b != 0;
      const QvParamRefDictionary::Node* n = d.FindNode(id);
      return n != nullptr && n->value != nullptr && n->value->value.b != 0;
    };
    for (int k = 0; k < 3; ++k) {
      bool otherSolo = false;
      for (int j = 0; j < 3; ++j) otherSolo = otherSolo || (j != k && value(solos[j]));
      mutes[k] = value(muteIds[k]) || (!value(solos[k]) && otherSolo);
    }
  }
  // Writes one bool pair per group enable and returns how many, 4 or 2; the rest of out is left
  // alone. A true switchValue turns every one off, while false gives back what the dictionary
  // holds, so groups that were off stay off.
  uint32_t GroupExpansion(bool pedals, bool switchValue, const QvParamRefDictionary& d,
                          QvParamPair out[kMaxExpansion]) const override {
    static const uint32_t kPedals[] = {0x1000, 0x1100, 0x1200, 0x1300};
    static const uint32_t kPost[] = {0x3000, 0x3100};
    const uint32_t* ids = pedals ? kPedals : kPost;
    const uint32_t n = pedals ? 4 : 2;
    for (uint32_t k = 0; k < n; ++k) {
      const QvParamRefDictionary::Node* node = d.FindNode(ids[k]);
      const bool on = node != nullptr && node->value != nullptr && node->value->value.b != 0;
      out[k] = {ids[k], Bool(on && !switchValue)};
    }
    return n;
  }
  int64_t OverrideId(uint32_t id) const override {
    const uint32_t low = id & 0xff;
    // The mask ignores bits 16 to 19: 0x3005 gives 0x3004 and 0x13008 gives 0x13007, but 0x3105
    // gives -1.
    if ((id & 0xf0ff00u) == 0x3000 && (low == 0x05 || low == 0x08)) return id - 1;
    return -1;
  }
  int32_t FixedPositionModel(uint32_t code) const override {
    static const int32_t kModels[10] = {8, 33, 29, 30, 31, 32, 39, 34, 35, 9};
    // Codes from 10 up fall back to 8, the same model as code 0.
    return code < 10 ? kModels[code] : 8;
  }
  int32_t AmpModel(const QvParamRefDictionary&) const override { return models[0]; }
  void ChannelModels(const QvParamRefDictionary&, int32_t& channel1, int32_t& channel2) const override {
    channel1 = models[1];
    channel2 = models[2];
  }
  int32_t RoomModel(const QvParamRefDictionary&) const override { return models[3]; }
  // Looks in rows first, then picks a model from the id and searches that model's table for the
  // id. On failure out is left as it was. Ids in rows skip the check against positionModel.
  bool FindParamDescriptor(uint32_t id, bool mono, int32_t positionModel, int32_t ampModel,
                           TorsaCore_Param_Value*, const TorsaCore_Param_Value*,
                           QvEngineParamDescriptor& out) const override {
    // Counted before any return, so failed lookups show up as well.
    ++lookups;
    lastPositionModel = positionModel;
    const auto row = rows.find(id);
    if (row != rows.end()) {
      out.engineIndex = row->second.engineIndex;
      out.min = row->second.min;
      out.max = row->second.max;
      return true;
    }
    int32_t model = id == 0x201 ? 9 : id == 0x202 ? 8 : GroupModel(id & 0xff00, mono);
    // Group 0x000 and groups 0x2000 to 0x2b00 belong to whichever amp model the caller passes.
    if ((id & 0xff00) == 0x000 || ((id & 0xff00) >= 0x2000 && (id & 0xff00) <= 0x2b00)) model = ampModel;
    // 49 is only the default for group 0x900. With 56 at the position, the search uses 56, which
    // is a room model and so leads to the last table.
    if (model == 49 && positionModel != -1) model = positionModel;
    const QvModelTable* table = TableOf(model);
    if (table == nullptr) return false;
    // A table for another model than the one placed is refused: id 0x1001 means model 29, so
    // positionModel 30 fails. A positionModel of -1, or a header whose model is -1, skips this
    // check.
    if (positionModel != -1 && table->header.model != -1 && table->header.model != positionModel) return false;
    for (uint32_t k = 0; k < table->header.rowCount; ++k) {
      const QvParamDescriptor& d = table->rows[k];
      if (static_cast<uint32_t>(d.paramId) != id) continue;
      out.engineIndex = d.engineIndex;
      out.min = d.min;
      out.max = d.max;
      return true;
    }
    return false;
  }
  bool BuildEnginePreset(const QvParamRefDictionary&, bool, bool, bool,
                         TorsaCore_Preset_Image& out) const override {
    // Clearing buildable lets a test play a failed build, with out unwritten.
    if (!buildable) return false;
    out = image;
    return true;
  }

  std::map<uint32_t, Row> rows;
  // Amp, channel 1, channel 2 and room, in that order.
  int32_t models[4] = {-1, -1, -1, -1};
  bool buildable = true;
  TorsaCore_Preset_Image image{};
  // Mutable because lookups are const. These are plain integers, so lookups from several threads
  // at once would race.
  mutable int lookups = 0;
  // Starts at -2 so that "no lookup yet" differs from a lookup with -1.
  mutable int32_t lastPositionModel = -2;
};

// A dictionary over values the test owns.
class Dictionary {
 public:
  void Set(uint32_t id, TorsaCore_Param_Value v) {
    values_[id] = v;
    // The dictionary keeps a pointer into values_. A std::map never moves its elements on
    // insertion, so earlier pointers stay valid as ids are added; setting an id again changes the
    // value in place.
    dictionary_.GetOrInsert(id) = &values_[id];
  }
  const QvParamRefDictionary& Get() const { return dictionary_; }

 private:
  std::map<uint32_t, TorsaCore_Param_Value> values_;
  QvParamRefDictionary dictionary_;
};

}  // namespace testmapping
