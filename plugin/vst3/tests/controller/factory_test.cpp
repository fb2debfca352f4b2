#include "plugin/vst3/varnholt_vst_factory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/utilities/module_record.h"
#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"
#include "platform/vst3/edit_controller.h"
#include "platform/vst3/interface_ptr.h"
#include "plugin/vst3/plugin_version.h"
#include "plugin/vst3/variant_class_ids.h"

// This program's module record: the factory publishes its version.
const QvModuleRecord* QvThisModuleRecord() {
  static constexpr QvModuleRecord record{"Vorn", {1, 2, 3, 1}, "Ironwake: Vorn", nullptr, nullptr, nullptr};
  return &record;
}

namespace {

using namespace Steinberg;

struct VersionCase {
  const char* name;
  uint16_t version[4];
  const char* text;
};

class PluginVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(PluginVersion, FormatsTheQuad) {
  const VersionCase& c = GetParam();
  const QvModuleRecord record{
      "Vorn", {c.version[0], c.version[1], c.version[2], c.version[3]}, "Ironwake: Vorn", nullptr, nullptr, nullptr};
  char text[32] = "unchanged";
  QvFormatVersionText(&record, text, sizeof text);
  EXPECT_STREQ(text, c.text);
}

// The fourth number is a letter counted modulo 26, none for 0.
INSTANTIATE_TEST_SUITE_P(All, PluginVersion,
                         ::testing::Values(VersionCase{"First", {1, 0, 0, 0}, "1.00.0"},
                                           VersionCase{"WithLetter", {1, 2, 3, 1}, "1.02.3a"},
                                           VersionCase{"TwoDigitMinor", {2, 15, 4, 26}, "2.15.4"},
                                           VersionCase{"LastLetter", {3, 9, 0, 25}, "3.09.0y"},
                                           VersionCase{"LetterWraps", {1, 0, 1, 27}, "1.00.1a"}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

TEST(PluginVersion, WithoutARecordTheTextStaysAsItWas) {
  char text[16] = "before";
  QvFormatVersionText(nullptr, text, sizeof text);
  EXPECT_STREQ(text, "before");
  EXPECT_STREQ(QvFormatPluginVersion(), "1.02.3a");
}

class FactoryTest : public ::testing::Test {
 protected:
  InterfacePtr<IPluginFactory> factory_ = InterfacePtr<IPluginFactory>::adopt(QvVarnholtFactory::Get());
};

TEST_F(FactoryTest, EveryCallHandsOutTheOneFactoryWithAReferenceMore) {
  const uint32 before = factory_->addRef();
  factory_->release();
  IPluginFactory* again = QvVarnholtFactory::Get();
  EXPECT_EQ(again, factory_.get());
  EXPECT_EQ(again->addRef(), before + 1);
  again->release();
  again->release();
}

TEST(Factory, ANewFactoryComesOnceTheLastReferenceWent) {
  IPluginFactory* first = QvVarnholtFactory::Get();
  EXPECT_EQ(first->release(), 0u);
  IPluginFactory* second = QvVarnholtFactory::Get();
  EXPECT_EQ(second->addRef(), 2u);
  second->release();
  EXPECT_EQ(second->countClasses(), 2);
  second->release();
}

TEST_F(FactoryTest, PublishesTheVendorAndUnicodeRecords) {
  PFactoryInfo info{};
  ASSERT_EQ(factory_->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Vantrel");
  EXPECT_STREQ(info.url, "https://www.vantrel.example/");
  EXPECT_STREQ(info.email, "mailto:support@vantrel.example");
  EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
  for (const Uid* id : {&IPluginFactory2::iid, &IPluginFactory3::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(factory_->queryInterface(id->data(), &obj), kResultOk);
    static_cast<IPluginFactory*>(obj)->release();
  }
}

struct ClassRow {
  const Uid* id;
  const char* category;
  const char* name;
  uint32 flags;
  const char* subCategories;
};

TEST_F(FactoryTest, ListsTheProcessorThenTheController) {
  const QvVst3ClassIds& ids = QvVariantClassIds();
  const ClassRow rows[] = {
      {&ids.processor, "Audio Module Class", "Vorn", 1, "Fx"},
      {&ids.controller, "Component Controller Class", "VornController", 0, ""},
  };
  auto factory3 = InterfacePtr<IPluginFactory3>::queryFrom(factory_.get());
  ASSERT_TRUE(factory3);
  ASSERT_EQ(factory_->countClasses(), 2);
  for (int32 i = 0; i < 2; ++i) {
    const ClassRow& row = rows[i];
    SCOPED_TRACE(row.name);
    PClassInfo2 info{};
    ASSERT_EQ(factory3->getClassInfo2(i, &info), kResultOk);
    EXPECT_TRUE(row.id->matches(info.cid));
    EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(info.category, row.category);
    EXPECT_STREQ(info.name, row.name);
    EXPECT_EQ(info.classFlags, row.flags);
    EXPECT_STREQ(info.subCategories, row.subCategories);
    EXPECT_STREQ(info.vendor, "");
    EXPECT_STREQ(info.version, "1.02.3a");
    EXPECT_STREQ(info.sdkVersion, "VST 3.6.0");
    PClassInfoW wide{};
    ASSERT_EQ(factory3->getClassInfoUnicode(i, &wide), kResultOk);
    EXPECT_EQ(std::u16string(wide.name), std::u16string(row.name, row.name + std::strlen(row.name)));
    EXPECT_EQ(std::u16string(wide.version), u"1.02.3a");
    EXPECT_EQ(wide.classFlags, row.flags);
    PClassInfo plain{};
    ASSERT_EQ(factory_->getClassInfo(i, &plain), kResultOk);
    EXPECT_STREQ(plain.name, row.name);
  }
  EXPECT_FALSE(ids.processor.matches(ids.controller.data()));
  EXPECT_EQ(ids.vst2Id, 0x39525656u);  // '9RVV'
}

TEST_F(FactoryTest, MakesTheControllerAndTheProcessorThatNamesIt) {
  const QvVst3ClassIds& ids = QvVariantClassIds();
  void* made = nullptr;
  ASSERT_EQ(factory_->createInstance(ids.controller.data(), Vst::IEditController::iid.data(), &made), kResultOk);
  auto controller = InterfacePtr<Vst::IEditController>::adopt(static_cast<Vst::IEditController*>(made));
  EXPECT_EQ(controller->getParameterCount(), 0);

  ASSERT_EQ(factory_->createInstance(ids.processor.data(), Vst::IAudioProcessor::iid.data(), &made), kResultOk);
  auto processor = InterfacePtr<Vst::IAudioProcessor>::adopt(static_cast<Vst::IAudioProcessor*>(made));
  auto component = InterfacePtr<Vst::IComponent>::queryFrom(processor.get());
  ASSERT_TRUE(component);
  TUID named{};
  ASSERT_EQ(component->getControllerClassId(named), kResultOk);
  EXPECT_TRUE(ids.controller.matches(named));

  EXPECT_EQ(factory_->createInstance(ids.processor.data(), Vst::IEditController::iid.data(), &made), kNoInterface);
}

}  // namespace
