// The Vorn effect as a host's describe call records it.
#include "plugin/aax/effect_description.h"

#include <gtest/gtest.h>

#include "platform/aax/mock_host/recorded_description.h"
#include "plugin/aax/k47_aax_process.h"

namespace {

using aaxhost::RecordedCollection;
using aaxhost::RecordedDescriptor;

// A missing property fails the test with its number and then returns the odd start value, so the
// caller's comparison fails too instead of matching by chance.
AAX_CPropertyValue Property(const aaxhost::RecordedPropertyMap* map, AAX_EProperty p) {
  AAX_CPropertyValue v = -12345;
  EXPECT_TRUE(map->GetProperty(p, &v)) << "property " << p;
  return v;
}

TEST(EffectDescription, ThreeConfigurationsWithTheirStemsAndTypeIds) {
  RecordedCollection collection;
  RecordedDescriptor descriptor;
  ASSERT_EQ(GetEffectDescriptions(&collection, &descriptor), AAX_SUCCESS);
  EXPECT_EQ(descriptor.names, std::vector<std::string>{"Vorn"});
  EXPECT_EQ(descriptor.categories, std::vector<uint32_t>{0x2800});

  // The rows stand in the order in which the components are registered, because the loop pairs
  // them by index: mono, stereo, then mono in with stereo out. Reordering the registrations means
  // reordering these rows.
  struct Expected {
    AAX_EStemFormat in, out;
    AAX_CTypeID type;
  };
  const Expected expected[] = {{1, 1, AAX_FourCC('9', 'R', 'V', 'M')},
                               {0x10002, 0x10002, AAX_FourCC('9', 'R', 'V', 'S')},
                               {1, 0x10002, AAX_FourCC('9', 'V', 'M', 'S')}};
  ASSERT_EQ(descriptor.components.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const aaxhost::RecordedComponent* c = descriptor.components[k];
    // This has to be fatal, since the next line takes the first element.
    ASSERT_EQ(c->algorithms.size(), 1u);
    const aaxhost::RecordedPropertyMap* p = c->algorithms[0];
    EXPECT_EQ(Property(p, AAX_eProperty_InputStemFormat), expected[k].in);
    EXPECT_EQ(Property(p, AAX_eProperty_OutputStemFormat), expected[k].out);
    EXPECT_EQ(static_cast<AAX_CTypeID>(Property(p, AAX_eProperty_PlugInID_Native)), expected[k].type);
    EXPECT_EQ(static_cast<AAX_CTypeID>(Property(p, AAX_eProperty_ManufacturerID)), AAX_FourCC('V', 'n', 't', 'l'));
    EXPECT_EQ(static_cast<AAX_CTypeID>(Property(p, AAX_eProperty_ProductID)), AAX_FourCC('9', 'R', 'Q', 'V'));
    EXPECT_EQ(Property(p, AAX_eProperty_UseHostGeneratedGUI), 1);
    EXPECT_EQ(Property(p, AAX_eProperty_CanBypass), 1);
    // Only the input MIDI node: no global MIDI, no transport node.
    ASSERT_EQ(c->midiNodes.size(), 1u);
    EXPECT_EQ(c->midiNodes[0].type, AAX_eMIDINodeType_LocalInput);
    EXPECT_EQ(c->midiNodes[0].name, "Vorn");
    EXPECT_EQ(c->midiNodes[0].channelMask, 1u);
  }
  ASSERT_NE(descriptor.properties, nullptr);
  // The whole map is compared, so a further property at the descriptor's own level fails the test;
  // those checked in the loop belong to the components' algorithms.
  EXPECT_EQ(descriptor.properties->properties, (std::map<AAX_EProperty, AAX_CPropertyValue>{{304, 1}}));
  // The procedure itself is called in the next test through at(), which would throw if it were not
  // registered.
  ASSERT_EQ(descriptor.procs.count(kAAX_ProcPtrID_Create_EffectParameters), 1u);
  EXPECT_EQ(descriptor.procs.count(kAAX_ProcPtrID_Create_EffectGUI), 1u);

  ASSERT_EQ(collection.effects.size(), 1u);
  EXPECT_EQ(collection.effects[0].id, "com.vantrel.Vorn.aax");
  // The collection is handed the caller's descriptor itself, so the addresses must be equal.
  EXPECT_EQ(collection.effects[0].descriptor, &descriptor);
  EXPECT_EQ(collection.manufacturer, "Vantrel");
  // Names are recorded in the order they were added, and the short name is expected twice.
  EXPECT_EQ(collection.packageNames, (std::vector<std::string>{"Vorn", "9VR", "9VR"}));
  EXPECT_EQ(collection.packageVersion, 1u);
}

// The procedure returns a base pointer, and dynamic_cast gives null for an object of another
// class. The caller owns the object and deletes it through that base.
TEST(EffectDescription, CreateProcedureMakesAProcessObject) {
  RecordedDescriptor descriptor;
  ASSERT_EQ(GetEffectDescriptions(nullptr, &descriptor), AAX_SUCCESS);
  AAX_IACFUnknown* made = descriptor.procs.at(kAAX_ProcPtrID_Create_EffectParameters)();
  EXPECT_NE(dynamic_cast<K47AAXProcess*>(made), nullptr);
  delete made;
}

// With no collection there is no effect to add, so the result is the answer to registering the GUI
// procedure: success first, then the -20007 planted in the mock.
TEST(EffectDescription, WithoutCollectionTheDescriptorIsFilledAndTheGuiRegistrationAnswers) {
  RecordedDescriptor descriptor;
  EXPECT_EQ(GetEffectDescriptions(nullptr, &descriptor), AAX_SUCCESS);
  EXPECT_EQ(descriptor.components.size(), 3u);
  EXPECT_EQ(descriptor.procs.size(), 2u);

  RecordedDescriptor failing;
  failing.failProcPtr[kAAX_ProcPtrID_Create_EffectGUI] = -20007;
  EXPECT_EQ(GetEffectDescriptions(nullptr, &failing), -20007);
  // The components are described before the GUI procedure is registered, so they are there even
  // when that fails.
  EXPECT_EQ(failing.components.size(), 3u);
}

// The GUI procedure must be registered before anything is called on the collection, and its error
// must end the function there. A host then does not see a half-registered package.
TEST(EffectDescription, AFailedGuiRegistrationLeavesTheCollectionUntouched) {
  RecordedCollection collection;
  RecordedDescriptor descriptor;
  descriptor.failProcPtr[kAAX_ProcPtrID_Create_EffectGUI] = -20004;
  EXPECT_EQ(GetEffectDescriptions(&collection, &descriptor), -20004);
  EXPECT_FALSE(collection.Touched());
}

TEST(EffectDescription, TheResultIsWhatAddingTheEffectAnswered) {
  RecordedCollection collection;
  // Everything before AddEffect succeeds here, so this code can only reach the result through that
  // call.
  collection.addEffectResult = -20009;
  RecordedDescriptor descriptor;
  EXPECT_EQ(GetEffectDescriptions(&collection, &descriptor), -20009);
  // The later calls still run; their answers are not looked at.
  EXPECT_EQ(collection.packageNames.size(), 3u);
}

}  // namespace
