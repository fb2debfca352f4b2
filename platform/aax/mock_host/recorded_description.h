// The host's side of a describe call: a collection, descriptors,
// components and property maps that record everything the module adds, in
// order. A test may make any one call fail with a code of its choosing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/aax/aax_description.h"

namespace aaxhost {

class RecordedPropertyMap final : public AAX_IPropertyMap {
 public:
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
  bool GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const override;
  std::map<AAX_EProperty, AAX_CPropertyValue> properties;
};

struct RecordedMidiNode {
  AAX_CFieldIndex field;
  AAX_EMIDINodeType type;
  std::string name;
  uint32_t channelMask;
};

class RecordedComponent final : public AAX_IComponentDescriptor {
 public:
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                         uint32_t channelMask) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddProcessProc_Native(AAX_IPropertyMap* properties) override;

  std::vector<RecordedMidiNode> midiNodes;
  // The algorithms added, by the maps that describe them.
  std::vector<const RecordedPropertyMap*> algorithms;
  std::vector<std::unique_ptr<RecordedPropertyMap>> maps;
};

class RecordedDescriptor final : public AAX_IEffectDescriptor {
 public:
  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result SetProperties(AAX_IPropertyMap* properties) override;
  AAX_Result AddProcPtr(AAX_CCreateObjectProc proc, AAX_CProcPtrID id) override;

  std::vector<std::string> names;
  std::vector<uint32_t> categories;
  std::vector<const RecordedComponent*> components;
  const RecordedPropertyMap* properties = nullptr;
  std::map<AAX_CProcPtrID, AAX_CCreateObjectProc> procs;
  // The answer of AddProcPtr for that id instead of success.
  std::map<AAX_CProcPtrID, AAX_Result> failProcPtr;

 private:
  std::vector<std::unique_ptr<RecordedComponent>> made_;
  std::vector<std::unique_ptr<RecordedPropertyMap>> maps_;
};

class RecordedCollection final : public AAX_ICollection {
 public:
  AAX_Result AddEffect(AAX_CEffectID effectId, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  // Whether any call reached the collection.
  bool Touched() const { return calls > 0; }

  struct Effect {
    std::string id;
    const AAX_IEffectDescriptor* descriptor;
  };
  std::vector<Effect> effects;
  std::string manufacturer;
  std::vector<std::string> packageNames;
  uint32_t packageVersion = 0;
  int calls = 0;
  AAX_Result addEffectResult = AAX_SUCCESS;
};

}  // namespace aaxhost
