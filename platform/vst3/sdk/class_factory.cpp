/*
 * Describes the registered classes to the host and makes instances of them by class id.
 * registerClass appends entries, and their order gives the indexes that the class-info getters
 * take. Those getters share entry for the range check and read the same PClassInfo2 record, with
 * the Unicode one converting its texts through utf8ToText16. createInstance searches by class id
 * instead and hands out the requested interface of a new object.
 */
#include "platform/vst3/sdk/class_factory.h"

#include <cstring>

#include "platform/vst3/interface_query.h"
#include "platform/vst3/text_fields.h"

namespace Steinberg {

void utf8ToText16(char16* field, int32 fieldSize, const char8* text) {
  if (field == nullptr || fieldSize <= 0) return;
  int32 n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
  while (*p != 0) {
    uint32 code = 0;
    int32 more = 0;
    if (*p < 0x80) {
      code = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      code = *p & 0x1Fu;
      more = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      code = *p & 0x0Fu;
      more = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      code = *p & 0x07u;
      more = 3;
    } else {
      break;
    }
    bool whole = true;
    // A terminating zero is not a continuation byte, so a text that ends inside a character stops
    // here and is not read past its end.
    for (int32 i = 1; i <= more; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        whole = false;
        break;
      }
      // Each continuation byte adds six bits: C3 A9 starts as 0x03, becomes 0xC0 after the shift,
      // and ends as 0xE9.
      code = (code << 6) | (p[i] & 0x3Fu);
    }
    if (!whole) break;
    const int32 units = code >= 0x10000 ? 2 : 1;
    // One unit is kept for the terminator, and a surrogate pair is written whole or not at all.
    // With fieldSize 4 and n 2, a pair would need 4 units where 3 are usable, so the text ends.
    if (n + units > fieldSize - 1) break;
    if (units == 2) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200
      // give 0xDE00.
      code -= 0x10000;
      field[n++] = static_cast<char16>(0xD800 + (code >> 10));
      field[n++] = static_cast<char16>(0xDC00 + (code & 0x3FF));
    } else {
      field[n++] = static_cast<char16>(code);
    }
    p += more + 1;
  }
  // Clears the whole remainder, so no old content stays behind the text; n is at most fieldSize -
  // 1 here, which guarantees a terminator.
  for (; n < fieldSize; ++n) field[n] = 0;
}

PluginFactory::PluginFactory(const PFactoryInfo& info) : factoryInfo_(info) {}

PluginFactory::~PluginFactory() {
  if (hostContext_ != nullptr) hostContext_->release();
}

uint32 PluginFactory::release() {
  // fetch_sub returns the count before the subtraction, so exactly one caller sees 0 and deletes
  // the factory. No member may be touched after that.
  const uint32 left = refs_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

void PluginFactory::registerClass(const PClassInfo2& info, CreateFunction create) {
  classes_.push_back({info, create});
}

tresult PluginFactory::queryInterface(const TUID queried, void** obj) {
  return queryInterfaces<IPluginFactory3>(this, queried, obj);
}

// The pointer is good only until the next registerClass, which may move the entries.
const PluginFactory::Entry* PluginFactory::entry(int32 index) const {
  if (index < 0 || index >= static_cast<int32>(classes_.size())) return nullptr;
  return &classes_[static_cast<size_t>(index)];
}

tresult PluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (info == nullptr) return kInvalidArgument;
  *info = factoryInfo_;
  return kResultOk;
}

tresult PluginFactory::getClassInfo(int32 index, PClassInfo* info) {
  const Entry* found = entry(index);
  if (info == nullptr || found == nullptr) return kInvalidArgument;
  std::memcpy(info->cid, found->info.cid, sizeof(TUID));
  info->cardinality = found->info.cardinality;
  std::memcpy(info->category, found->info.category, sizeof info->category);
  std::memcpy(info->name, found->info.name, sizeof info->name);
  return kResultOk;
}

tresult PluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  const Entry* found = entry(index);
  if (info == nullptr || found == nullptr) return kInvalidArgument;
  *info = found->info;
  return kResultOk;
}

tresult PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  const Entry* found = entry(index);
  if (info == nullptr || found == nullptr) return kInvalidArgument;
  const PClassInfo2& from = found->info;
  std::memcpy(info->cid, from.cid, sizeof(TUID));
  info->cardinality = from.cardinality;
  std::memcpy(info->category, from.category, sizeof info->category);
  // utf8ToText16 takes its size in UTF-16 units; sizeof would count bytes and double the limit.
  utf8ToText16(info->name, PClassInfo::kNameSize, from.name);
  info->classFlags = from.classFlags;
  std::memcpy(info->subCategories, from.subCategories, sizeof info->subCategories);
  utf8ToText16(info->vendor, PClassInfo2::kVendorSize, from.vendor);
  utf8ToText16(info->version, PClassInfo2::kVersionSize, from.version);
  utf8ToText16(info->sdkVersion, PClassInfo2::kVersionSize, from.sdkVersion);
  return kResultOk;
}

tresult PluginFactory::createInstance(FIDString cid, FIDString interfaceId, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (cid == nullptr || interfaceId == nullptr) return kInvalidArgument;
  for (const Entry& e : classes_) {
    if (std::memcmp(e.info.cid, cid, sizeof(TUID)) != 0) continue;
    FUnknown* made = e.create != nullptr ? e.create() : nullptr;
    if (made == nullptr) return kOutOfMemory;
    // The object starts with one reference and a successful query adds the caller's. Releasing the
    // first leaves the caller as sole owner, or destroys the object if the query failed.
    const tresult answer = made->queryInterface(interfaceId, obj);
    made->release();
    return answer == kResultOk ? kResultOk : kNoInterface;
  }
  return kResultFalse;
}

tresult PluginFactory::setHostContext(FUnknown* context) {
  // The new reference is taken before the old one is dropped, so setting the same context again
  // cannot bring its count to zero in between.
  if (context != nullptr) context->addRef();
  if (hostContext_ != nullptr) hostContext_->release();
  hostContext_ = context;
  return kResultOk;
}

}  // namespace Steinberg
