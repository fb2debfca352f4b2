// A host's attribute list: named integers, floats, UTF-16 texts and byte
// blocks, each read back only as the type it was stored with.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/vst3/connection_point.h"
#include "platform/vst3/hosting/kit_object.h"

namespace Steinberg::Hosting {

class AttributeList : public KitObject<Vst::IAttributeList> {
 public:
  tresult setInt(AttrID id, int64 value) override;
  tresult getInt(AttrID id, int64& value) override;
  tresult setFloat(AttrID id, double value) override;
  tresult getFloat(AttrID id, double& value) override;
  tresult setString(AttrID id, const Vst::TChar* string) override;
  tresult getString(AttrID id, Vst::TChar* string, uint32 sizeInBytes) override;
  tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) override;
  tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override;

  bool has(const char* id) const { return id != nullptr && values_.count(id) != 0; }
  size_t size() const { return values_.size(); }

 private:
  using Value = std::variant<int64, double, std::u16string, std::vector<uint8>>;
  template <class T>
  const T* find(AttrID id) const;

  std::map<std::string, Value> values_;
};

}  // namespace Steinberg::Hosting
