// The host values that choose an amplifier model: its amplifier type and,
// for the types with two or three models, the selector of its group.
#pragma once

#include <cstdint>

#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_models.h"
#include "plugin/core/params/param_values.h"

struct AmpChoice {
  int32_t type = -1;
  uint32_t selector = 0;  // 0: the type has one model
  int32_t selectorValue = 0;
};

inline void ApplyAmpChoice(const AmpChoice& choice, QvParamDictionary& dictionary) {
  dictionary.FindOrAdd(kQvIdAmpType, QvIntValue(0)) = QvIntValue(choice.type);
  if (choice.selector != 0) {
    dictionary.FindOrAdd(choice.selector, QvIntValue(0)) = QvIntValue(choice.selectorValue);
  }
}

// -> false when no type and selector value play the model.
inline bool FindAmpChoice(int32_t model, AmpChoice* out) {
  const uint32_t selectors[] = {0x2000, 0x2500, 0x2600, 0x2800, 0x2a00, 0x2b00};
  for (int32_t type = 0; type <= 11; ++type) {
    for (uint32_t selector : selectors) {
      for (int32_t value = 0; value <= 2; ++value) {
        AmpChoice choice{type, selector, value};
        QvParamDictionary dictionary = QvDefaultParamDictionary();
        for (uint32_t s : selectors) dictionary.FindOrAdd(s, QvIntValue(0)) = QvIntValue(0);
        ApplyAmpChoice(choice, dictionary);
        if (QvAmpModel(dictionary) == model) {
          *out = choice;
          return true;
        }
      }
    }
  }
  return false;
}
