/*
 * Stands in for the host during a describe call and keeps what the module declares. New... methods
 * create an object, keep ownership and hand out a plain pointer; the matching Add or Set call
 * later has to bring that pointer back. Only then does the object join the public lists, which
 * point into the owned ones and are valid as long as their owner lives.
 */
#include "platform/aax/mock_host/recorded_description.h"

namespace aaxhost {

// Setting a property again replaces its value, so the last one counts.
AAX_Result RecordedPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value) {
  properties[property] = value;
  return AAX_SUCCESS;
}

bool RecordedPropertyMap::GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const {
  const auto found = properties.find(property);
  if (found == properties.end()) return false;
  // A null value is allowed and turns the call into a test for presence.
  if (value != nullptr) *value = found->second;
  return true;
}

AAX_Result RecordedComponent::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                          uint32_t channelMask) {
  midiNodes.push_back({field, type, name != nullptr ? name : "", channelMask});
  return AAX_SUCCESS;
}

AAX_IPropertyMap* RecordedComponent::NewPropertyMap() {
  maps.push_back(std::make_unique<RecordedPropertyMap>());
  return maps.back().get();
}

AAX_Result RecordedComponent::AddProcessProc_Native(AAX_IPropertyMap* properties) {
  // Compares addresses to get back from the interface to the recorded type without a cast. A null
  // map, or one made by another object, matches nothing and is refused. A map passed twice is
  // listed twice.
  for (const auto& map : maps) {
    if (map.get() == properties) {
      algorithms.push_back(map.get());
      return AAX_SUCCESS;
    }
  }
  return AAX_ERROR_NULL_OBJECT;
}

AAX_IComponentDescriptor* RecordedDescriptor::NewComponentDescriptor() {
  made_.push_back(std::make_unique<RecordedComponent>());
  return made_.back().get();
}

// A component that was created but never added stays in made_ and does not show in components.
AAX_Result RecordedDescriptor::AddComponent(AAX_IComponentDescriptor* component) {
  for (const auto& made : made_) {
    if (made.get() == component) {
      components.push_back(made.get());
      return AAX_SUCCESS;
    }
  }
  return AAX_ERROR_NULL_OBJECT;
}

AAX_Result RecordedDescriptor::AddName(const char* name) {
  names.emplace_back(name != nullptr ? name : "");
  return AAX_SUCCESS;
}

AAX_Result RecordedDescriptor::AddCategory(uint32_t category) {
  categories.push_back(category);
  return AAX_SUCCESS;
}

AAX_IPropertyMap* RecordedDescriptor::NewPropertyMap() {
  maps_.push_back(std::make_unique<RecordedPropertyMap>());
  return maps_.back().get();
}

AAX_Result RecordedDescriptor::SetProperties(AAX_IPropertyMap* map) {
  for (const auto& made : maps_) {
    if (made.get() == map) {
      // Just one map is current; a second call replaces the first, which remains owned by maps_.
      properties = made.get();
      return AAX_SUCCESS;
    }
  }
  return AAX_ERROR_NULL_OBJECT;
}

AAX_Result RecordedDescriptor::AddProcPtr(AAX_CCreateObjectProc proc, AAX_CProcPtrID id) {
  // Results preset in failProcPtr come before the null check and before recording, so a refused id
  // leaves no trace in procs.
  const auto fail = failProcPtr.find(id);
  if (fail != failProcPtr.end()) return fail->second;
  if (proc == nullptr) return AAX_ERROR_NULL_OBJECT;
  // Keyed by id, so registering an id again replaces its proc.
  procs[id] = proc;
  return AAX_SUCCESS;
}

AAX_Result RecordedCollection::AddEffect(AAX_CEffectID effectId, AAX_IEffectDescriptor* descriptor) {
  // Counted ahead of the preset result, so a refused effect still shows in calls while effects
  // stays as it was. The setters below share the same counter.
  ++calls;
  if (addEffectResult != AAX_SUCCESS) return addEffectResult;
  effects.push_back({effectId != nullptr ? effectId : "", descriptor});
  return AAX_SUCCESS;
}

AAX_Result RecordedCollection::SetManufacturerName(const char* name) {
  ++calls;
  manufacturer = name != nullptr ? name : "";
  return AAX_SUCCESS;
}

AAX_Result RecordedCollection::AddPackageName(const char* name) {
  ++calls;
  packageNames.emplace_back(name != nullptr ? name : "");
  return AAX_SUCCESS;
}

AAX_Result RecordedCollection::SetPackageVersion(uint32_t version) {
  ++calls;
  packageVersion = version;
  return AAX_SUCCESS;
}

}  // namespace aaxhost
