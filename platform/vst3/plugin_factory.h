// The module's class factory and the records it fills.
#pragma once

#include "platform/vst3/funknown.h"

namespace Steinberg {

// The module's own details, written by the factory into memory the caller provides. Host and
// module are built apart, so the order and size of the fields must stay as they are.
struct PFactoryInfo {
  static constexpr int32 kNameSize = 64;
  static constexpr int32 kURLSize = 256;
  static constexpr int32 kEmailSize = 128;
  // flags
  static constexpr int32 kNoFlags = 0;
  static constexpr int32 kClassesDiscardable = 1 << 0;
  static constexpr int32 kLicenseCheck = 1 << 1;
  // Bit 2 has no name here, so this is 8 and not 4.
  static constexpr int32 kComponentNonDiscardable = 1 << 3;
  static constexpr int32 kUnicode = 1 << 4;

  char8 vendor[kNameSize];
  char8 url[kURLSize];
  char8 email[kEmailSize];
  int32 flags;
};

// The basic record of one class. The text fields have a fixed size and may be full with no NUL
// after them, so a reader must stop at the field's size.
struct PClassInfo {
  static constexpr int32 kCategorySize = 32;
  static constexpr int32 kNameSize = 64;
  static constexpr int32 kManyInstances = 0x7FFFFFFF;

  TUID cid;
  int32 cardinality;
  char8 category[kCategorySize];
  char8 name[kNameSize];
};

// Class flags of the extended records.
constexpr uint32 kClassDistributable = 1 << 0;
constexpr uint32 kClassSimpleModeSupported = 1 << 1;

// Begins with the same fields in the same order as PClassInfo and adds the flags, subcategories
// and versions behind them.
struct PClassInfo2 {
  static constexpr int32 kVendorSize = 64;
  static constexpr int32 kVersionSize = 64;
  static constexpr int32 kSubCategoriesSize = 128;

  TUID cid;
  int32 cardinality;
  char8 category[PClassInfo::kCategorySize];
  char8 name[PClassInfo::kNameSize];
  uint32 classFlags;
  char8 subCategories[kSubCategoriesSize];
  char8 vendor[kVendorSize];
  char8 version[kVersionSize];
  char8 sdkVersion[kVersionSize];
};

// The fields of PClassInfo2 with name, vendor and versions in 16-bit units. The category and
// subcategories stay 8-bit, so they compare with the same strings as before.
struct PClassInfoW {
  TUID cid;
  int32 cardinality;
  char8 category[PClassInfo::kCategorySize];
  char16 name[PClassInfo::kNameSize];
  uint32 classFlags;
  char8 subCategories[PClassInfo2::kSubCategoriesSize];
  char16 vendor[PClassInfo2::kVendorSize];
  char16 version[PClassInfo2::kVersionSize];
  char16 sdkVersion[PClassInfo2::kVersionSize];
};

// 64 + 256 + 128 bytes of text and 4 of flags. These checks stop the build when a changed field
// would shift the layout.
static_assert(sizeof(PFactoryInfo) == 452);
static_assert(sizeof(PClassInfo) == 116);
static_assert(sizeof(PClassInfo2) == 440);
// 16 + 4 + 32 + 128 + 4 + 128 bytes up to the vendor, then three fields of 64 two-byte units, 384
// in all.
static_assert(sizeof(PClassInfoW) == 696);

// Calls across the module boundary go by position in the virtual table, so methods must not be
// reordered or inserted here. New ones come in a derived interface with its own id.
class IPluginFactory : public FUnknown {
 public:
  using Super = FUnknown;
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 countClasses() = 0;
  virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
  virtual tresult createInstance(FIDString cid, FIDString interfaceId, void** obj) = 0;

  static constexpr Uid iid = makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
};

class IPluginFactory2 : public IPluginFactory {
 public:
  using Super = IPluginFactory;
  virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;

  static constexpr Uid iid = makeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
};

// Following Super, interfaceAnswers lets one pointer of this type answer for both older factory
// interfaces and FUnknown too.
class IPluginFactory3 : public IPluginFactory2 {
 public:
  using Super = IPluginFactory2;
  virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  virtual tresult setHostContext(FUnknown* context) = 0;

  static constexpr Uid iid = makeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
};

namespace Vst {
// The categories of the two classes a VST3 module publishes.
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
// Compared as exact text when a host searches by category, so a changed letter would hide the
// class.
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";
}  // namespace Vst

}  // namespace Steinberg
