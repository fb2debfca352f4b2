// What a module's describe call fills: the collection of effects with the
// package's names, each effect's descriptor, its algorithm components and
// their property maps. The host owns every object; the module only calls.
#pragma once

#include "platform/aax/aax_types.h"

class AAX_IPropertyMap {
 public:
  virtual ~AAX_IPropertyMap() = default;
  virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
  // false when the property was never added.
  virtual bool GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const = 0;
};

class AAX_IComponentDescriptor {
 public:
  virtual ~AAX_IComponentDescriptor() = default;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                 uint32_t channelMask) = 0;
  // A new map the component owns; null when none can be made.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  // The component's native render algorithm, described by properties.
  virtual AAX_Result AddProcessProc_Native(AAX_IPropertyMap* properties) = 0;
};

class AAX_IEffectDescriptor {
 public:
  virtual ~AAX_IEffectDescriptor() = default;
  // A new component the descriptor owns; null when none can be made.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result SetProperties(AAX_IPropertyMap* properties) = 0;
  virtual AAX_Result AddProcPtr(AAX_CCreateObjectProc proc, AAX_CProcPtrID id) = 0;
};

class AAX_ICollection {
 public:
  virtual ~AAX_ICollection() = default;
  virtual AAX_Result AddEffect(AAX_CEffectID effectId, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};

// The one entry a module exports in place of the SDK's registration: the
// host hands over the collection (null allowed) and a fresh descriptor.
using AAXStandIn_GetEffectDescriptionsProc = AAX_Result (*)(AAX_ICollection*, AAX_IEffectDescriptor*);
constexpr const char* kAAXStandIn_GetEffectDescriptions = "AAXStandIn_GetEffectDescriptions";
