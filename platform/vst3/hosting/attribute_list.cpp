/*
 * Keeps attributes in one map from id to a variant, copying texts and byte blocks in. A setter
 * replaces whatever the id held, its type included. The getters go through one typed lookup and
 * return kResultFalse, with outputs untouched, when it finds nothing.
 */
#include "platform/vst3/hosting/attribute_list.h"

#include <algorithm>

namespace Steinberg::Hosting {

// Null stands for a null id, an absent id and a value of another type alike. The null check comes
// first because the map key is a std::string, which cannot be built from null.
template <class T>
const T* AttributeList::find(AttrID id) const {
  if (id == nullptr) return nullptr;
  auto it = values_.find(id);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

tresult AttributeList::setInt(AttrID id, int64 value) {
  if (id == nullptr) return kInvalidArgument;
  values_[id] = value;
  return kResultOk;
}

tresult AttributeList::getInt(AttrID id, int64& value) {
  const int64* stored = find<int64>(id);
  if (stored == nullptr) return kResultFalse;
  value = *stored;
  return kResultOk;
}

tresult AttributeList::setFloat(AttrID id, double value) {
  if (id == nullptr) return kInvalidArgument;
  values_[id] = value;
  return kResultOk;
}

tresult AttributeList::getFloat(AttrID id, double& value) {
  const double* stored = find<double>(id);
  if (stored == nullptr) return kResultFalse;
  value = *stored;
  return kResultOk;
}

tresult AttributeList::setString(AttrID id, const Vst::TChar* string) {
  if (id == nullptr || string == nullptr) return kInvalidArgument;
  values_[id] = std::u16string(string);
  return kResultOk;
}

// A text longer than the room is cut, always with its terminator.
tresult AttributeList::getString(AttrID id, Vst::TChar* string, uint32 sizeInBytes) {
  if (string == nullptr || sizeInBytes < sizeof(Vst::TChar)) return kInvalidArgument;
  const std::u16string* stored = find<std::u16string>(id);
  if (stored == nullptr) return kResultFalse;
  // Room in characters less the terminator: 8 bytes give 4 - 1 = 3. The size check above keeps
  // this from wrapping below zero.
  const size_t room = sizeInBytes / sizeof(Vst::TChar) - 1;
  const size_t n = std::min(room, stored->size());
  std::copy_n(stored->data(), n, string);
  string[n] = 0;
  return kResultOk;
}

tresult AttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes) {
  // Null data with size 0 is accepted and stores an empty block.
  if (id == nullptr || (data == nullptr && sizeInBytes != 0)) return kInvalidArgument;
  const auto* bytes = static_cast<const uint8*>(data);
  values_[id] = std::vector<uint8>(bytes, bytes + sizeInBytes);
  return kResultOk;
}

tresult AttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes) {
  const std::vector<uint8>* stored = find<std::vector<uint8>>(id);
  if (stored == nullptr) return kResultFalse;
  // Points into the stored vector, so it holds only until this id is set again or the list goes
  // away.
  data = stored->data();
  sizeInBytes = static_cast<uint32>(stored->size());
  return kResultOk;
}

}  // namespace Steinberg::Hosting
