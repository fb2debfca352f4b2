#include "platform/vst3/sdk/class_factory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/vst3/connection_point.h"
#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/hosting/kit_object.h"
#include "platform/vst3/text_fields.h"

namespace {

using namespace Steinberg;

constexpr Uid kFirst = makeUid(0x11111111, 0x22222222, 0x33333333, 0x44444444);
constexpr Uid kSecond = makeUid(0x55555555, 0x66666666, 0x77777777, 0x88888888);

int g_alive = 0;

class Made : public Hosting::KitObject<Vst::IConnectionPoint> {
 public:
  Made() { ++g_alive; }
  tresult connect(Vst::IConnectionPoint*) override { return kResultOk; }
  tresult disconnect(Vst::IConnectionPoint*) override { return kResultOk; }
  tresult notify(Vst::IMessage*) override { return kResultOk; }

 protected:
  ~Made() override { --g_alive; }
};

FUnknown* MakeOne() {
  return static_cast<Vst::IConnectionPoint*>(new Made);
}

PClassInfo2 Record(const Uid& id, const char* name, uint32 flags) {
  PClassInfo2 info{};
  std::memcpy(info.cid, id.data(), sizeof(TUID));
  info.cardinality = PClassInfo::kManyInstances;
  copyText8(info.category, PClassInfo::kCategorySize, Vst::kVstAudioEffectClass);
  copyText8(info.name, PClassInfo::kNameSize, name);
  info.classFlags = flags;
  copyText8(info.subCategories, PClassInfo2::kSubCategoriesSize, "Fx");
  copyText8(info.version, PClassInfo2::kVersionSize, "1.02.3a");
  copyText8(info.sdkVersion, PClassInfo2::kVersionSize, "VST 3.6.0");
  return info;
}

class ClassFactoryTest : public ::testing::Test {
 protected:
  ClassFactoryTest() {
    PFactoryInfo info{};
    copyText8(info.vendor, PFactoryInfo::kNameSize, "Vantrel");
    info.flags = PFactoryInfo::kUnicode;
    factory = InterfacePtr<PluginFactory>::adopt(new PluginFactory(info));
    factory->registerClass(Record(kFirst, "Zw\xc3\xb6lf", 1), MakeOne);
    factory->registerClass(Record(kSecond, "Second", 0), nullptr);
  }
  InterfacePtr<PluginFactory> factory;
};

TEST_F(ClassFactoryTest, ListsItsClassesInEveryRecordForm) {
  ASSERT_EQ(factory->countClasses(), 2);
  PClassInfo plain{};
  ASSERT_EQ(factory->getClassInfo(1, &plain), kResultOk);
  EXPECT_TRUE(kSecond.matches(plain.cid));
  EXPECT_STREQ(plain.name, "Second");
  PClassInfo2 extended{};
  ASSERT_EQ(factory->getClassInfo2(0, &extended), kResultOk);
  EXPECT_EQ(extended.classFlags, 1u);
  EXPECT_STREQ(extended.version, "1.02.3a");
  PClassInfoW wide{};
  ASSERT_EQ(factory->getClassInfoUnicode(0, &wide), kResultOk);
  EXPECT_EQ(std::u16string(wide.name), u"Zw\u00f6lf");
  EXPECT_EQ(std::u16string(wide.sdkVersion), u"VST 3.6.0");
  EXPECT_STREQ(wide.subCategories, "Fx");
  EXPECT_EQ(wide.cardinality, PClassInfo::kManyInstances);
  for (int32 index : {-1, 2}) {
    EXPECT_EQ(factory->getClassInfo(index, &plain), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo2(index, &extended), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfoUnicode(index, &wide), kInvalidArgument);
  }
  PFactoryInfo info{};
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Vantrel");
  EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
}

TEST_F(ClassFactoryTest, CreatesAnInstanceOwnedByTheCaller) {
  void* obj = nullptr;
  ASSERT_EQ(factory->createInstance(kFirst.data(), Vst::IConnectionPoint::iid.data(), &obj), kResultOk);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(g_alive, 1);
  static_cast<Vst::IConnectionPoint*>(obj)->release();
  EXPECT_EQ(g_alive, 0);
}

TEST_F(ClassFactoryTest, RefusesUnknownClassesAndMissingInterfaces) {
  constexpr Uid kUnknown = makeUid(1, 2, 3, 4);
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->createInstance(kUnknown.data(), FUnknown::iid.data(), &obj), kResultFalse);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(factory->createInstance(kFirst.data(), IPluginFactory::iid.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(g_alive, 0);
  EXPECT_EQ(factory->createInstance(kSecond.data(), FUnknown::iid.data(), &obj), kOutOfMemory);
  EXPECT_EQ(factory->createInstance(kFirst.data(), FUnknown::iid.data(), nullptr), kInvalidArgument);
}

TEST_F(ClassFactoryTest, AnswersAllThreeFactoryInterfaces) {
  for (const Uid* id : {&FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(factory->queryInterface(id->data(), &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IPluginFactory3*>(factory.get()));
    factory->release();
  }
}

TEST(Utf8ToText16, CutsAtAWholeCharacterAndStopsAtABadByte) {
  char16 field[4];
  utf8ToText16(field, 4, "ab\xc3\xb6");
  EXPECT_EQ(std::u16string(field), u"ab\u00f6");
  utf8ToText16(field, 4, "a\xf0\x9f\x8e\xb8x");
  EXPECT_EQ(std::u16string(field), u"a\U0001F3B8");
  utf8ToText16(field, 4, "abc\xf0\x9f\x8e\xb8");
  EXPECT_EQ(std::u16string(field), u"abc");
  utf8ToText16(field, 4, "a\xffz");
  EXPECT_EQ(std::u16string(field), u"a");
  utf8ToText16(field, 4, "a\xc3");
  EXPECT_EQ(std::u16string(field), u"a");
}

}  // namespace
