// The one mapping of param_models.h that reads the variant record; kept
// apart so that tools linking the mapping need no variant.
#include "plugin/core/params/param_models.h"
#include "plugin/core/params/variant_data.h"

int32_t QvFixedPositionModel(int32_t code) {
  const QvVariantData& variant = QvVariantRecord();
  for (const QvFixedModel& fixed : variant.fixedModels) {
    if (fixed.position == code) return fixed.model;
  }
  return variant.otherPositionModel;
}
