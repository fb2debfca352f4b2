// The entry of a variant's AAX module: the describe call a host makes once
// per module load, in place of the SDK's registration.
#include "platform/aax/aax_description.h"
#include "plugin/aax/effect_description.h"

extern "C" __attribute__((visibility("default"))) AAX_Result AAXStandIn_GetEffectDescriptions(
    AAX_ICollection* collection, AAX_IEffectDescriptor* descriptor) {
  return GetEffectDescriptions(collection, descriptor);
}
