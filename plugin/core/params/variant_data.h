// The data that makes a product variant (Vorn, Kesh, Ulvo): its host
// parameter rows, its defaults and neutral values, the models it places and
// the groups it switches together. The parameter functions are the same in
// every variant and read only this record.
//
// Each product links exactly one variant library (iw_variant_vorn and its
// siblings), generated at build time from variants/<name>/, which defines
// QvVariantRecord().
#pragma once

#include <cstdint>
#include <span>

#include "engine/interface/torsacore.h"
#include "plugin/core/params/param_def.h"

// A parameter id with a value: a row of the defaults and neutral tables.
struct QvParamEntry {
  uint32_t id;
  TorsaCore_Param_Value value;
};

// The name the variant shows for an engine model.
struct QvModelName {
  int32_t model;
  const char* name;
};

// A model that always stands at one engine position. Placed models are put
// there by the preset builder with the given enabled byte; the others (the
// output model, say) are only what the position holds.
struct QvFixedModel {
  int32_t position;
  int32_t model;
  bool placed;
  uint8_t enabled;
};

// An amplifier model the preset builder accepts, with the group of host ids
// that drives it.
struct QvAmpGroup {
  int32_t model;
  uint32_t group;
};

struct QvVariantData {
  uint8_t product;          // the preset image's product byte
  const char* productName;  // "Vorn"
  std::span<const char* const> presetExtensions;  // without the dot, the first is the product's own
  std::span<const QvParamDef> rows;               // the host parameter table, in host order
  std::span<const QvParamEntry> defaults;         // the default preset's values, in id order
  std::span<const QvParamEntry> neutral;          // the same ids, each at its neutral value
  std::span<const QvModelName> modelNames;
  std::span<const QvFixedModel> fixedModels;
  int32_t otherPositionModel;            // what stands at any position no fixed model names
  // The positions of path A after which path B leaves (the split) and
  // comes back (the join), in the engine's numbering of DSP 0.
  int32_t splitPosition;
  int32_t joinPosition;
  std::span<const QvAmpGroup> ampGroups;
  std::span<const uint32_t> pedalGroups;  // on/off groups switched by the pedal bypass (0xc00)
  std::span<const uint32_t> postGroups;   // and by the post-effect bypass (0xc03)
};

// The variant this program was linked with.
const QvVariantData& QvVariantRecord();
