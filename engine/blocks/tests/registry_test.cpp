// The registry holds the engine's real block table: every type under its id,
// with its names, channel counts and area sizes, and the shared-area layout
// that follows from the table order.
#include <cstring>

#include <gtest/gtest.h>

#include "engine/blocks/getters.h"
#include "engine/blocks/registry.h"

namespace {

// One row of what a block type's descriptor must say. coef, state, large and shared are byte
// counts, compared with coefBytes, stateBytes, largeBytes and sharedBytes. parent is the type id
// of the block whose shared region this one uses, or 0 for none. A row with a parent lists 0
// shared bytes, because the region is already counted in the parent's row: PutBus_1Way names 9752
// and adds nothing to the 768 bytes listed there.
struct Expected {
  int32_t typeId;
  const char* name;
  const char* displayName;
  int32_t inputs, outputs;
  uint64_t coef, state, large, shared;
  int32_t parent;
};

// In getter-table order.
const Expected kTable[SPB_BLOCK_TYPE_COUNT] = {
    {9119, "QvSPB_2ndOrd_IIR_Smooth", "2nd Order IIR Smooth", 1, 1, 56, 8, 0, 0, 0},
    {258, "QvSPB_2ndOrd_IIR", "2nd Order IIR", 1, 1, 40, 16, 0, 0, 0},
    {295, "QvSPB_2ndOrd_IIR_HalfRate", "2nd Order IIR (Half Rate)", 1, 1, 40, 16, 0, 0, 0},
    {284, "QvSPB_2ndOrd_IIR_V2", "Biquad V2", 1, 1, 88, 32, 0, 0, 0},
    {9117, "QvSPB_Abs", "Abs", 1, 1, 0, 0, 0, 0, 0},
    {589, "QvSPB_Allpass", "Allpass by coeff (First Order)", 1, 1, 8, 8, 0, 0, 0},
    {617, "QvSPB_AllpassFirstByFc", "Allpass (First Order)", 1, 1, 8, 8, 0, 0, 0},
    {10001, "QvSPB_AllpassStagesWithFeedback", "Allpass Stages with Feedback", 1, 1, 24, 144, 0, 0, 0},
    {10020, "QvSPB_AllpassStagesWithFeedbackByCoeff", "Allpass Stages with Feedback (coefficient)", 1, 1, 24, 144, 0, 0, 0},
    {1079, "QvSPB_BitReducer", "BitReducer", 1, 1, 16, 0, 0, 0, 0},
    {9109, "QvSPB_KfDlyRead", "Kf Delay Read", 0, 1, 16, 16, 0, 0, 0},
    {9127, "QvSPB_KfDlyReadHalfRate", "Kf Delay Read (Half Rate)", 0, 1, 16, 16, 0, 0, 0},
    {9111, "QvSPB_KfDlyVRead", "Kf Delay VarRead", 0, 1, 24, 24, 0, 0, 0},
    {9128, "QvSPB_KfDlyVReadHalfRate", "Kf Delay VarRead (Half Rate)", 0, 1, 24, 24, 0, 0, 0},
    {9108, "QvSPB_KfDlyWrite", "Kf Delay Write", 1, 0, 24, 0, 0, 0, 0},
    {9126, "QvSPB_KfDlyWriteHalfRate", "Kf Delay Write (Half Rate)", 1, 0, 24, 0, 0, 0, 0},
    {9110, "QvSPB_KfSimpleDly", "Kf Simple Delay", 1, 1, 24, 16, 0, 0, 0},
    {1114, "QvSPB_BucketBrigadeRead", "Bucket Brigade Read", 0, 1, 0, 0, 0, 0, 0},
    {1113, "QvSPB_BucketBrigadeWrite", "Bucket Brigade Write", 1, 0, 32, 40, 0, 0, 0},
    {1135, "QvSPB_Compander", "NE570 Compander", 2, 1, 8, 8, 0, 0, 0},
    {10000, "QvSPB_CompressorFeedback", "Compressor (Feedback)", 2, 1, 72, 32, 0, 0, 0},
    {10009, "QvSPB_CompressorFeedbackRatio", "Compressor (Feedback Two Stage AR)", 2, 1, 72, 32, 0, 0, 0},
    {10012, "QvSPB_Convolution", "Convolution", 1, 1, 8256, 1064, 0, 24, 0},
    {10025, "QvSPB_ConvolutionCabinetIr", "Conv Cabinet IR", 1, 1, 8256, 1064, 0, 0, 0},
    {569, "QvSPB_Dual1P", "Dual 1 Pole", 1, 1, 40, 16, 0, 0, 0},
    {9203, "QvSPB_DynamicEQFilter", "Dynamic EQ Filter", 2, 1, 88, 24, 0, 0, 0},
    {1037, "QvSPB_G5X_Envelope", "Envelope Follower (G5X)", 1, 1, 24, 8, 0, 0, 0},
    {9124, "QvSPB_Kf_Envelope", "Envelope Follower with Event", 1, 1, 32, 24, 0, 0, 0},
    {9016, "QvSPB_GainRamp", "Gain Ramp", 1, 1, 32, 8, 0, 0, 0},
    {128, "QvSPB_GainStage", "Gain", 1, 1, 8, 8, 0, 0, 0},
    {549, "QvSPB_LinearGain", "Linear Gain", 1, 1, 8, 8, 0, 0, 0},
    {519, "QvSPB_WetMix", "Wet Mix", 1, 1, 8, 8, 0, 0, 0},
    {10002, "QvSPB_GainStageAdjustableGain", "Gain with Adjustable Smoothing", 1, 1, 16, 8, 0, 0, 0},
    {10003, "QvSPB_LinearGainAdjustableGain", "Linear Gain with Adjustable Smoothing", 1, 1, 8, 8, 0, 0, 0},
    {10017, "QvSPB_GainStageFadeIn", "Gain Fade In", 1, 1, 8, 8, 0, 0, 0},
    {9752, "QvSPB_GetBus_1Way", "GetBus_1Way", 0, 1, 16, 0, 0, 768, 0},
    {9754, "QvSPB_GetBus_2Way", "GetBus_2Way", 0, 2, 16, 0, 0, 1280, 0},
    {9753, "QvSPB_GetBus_4Way", "GetBus_4Way", 0, 4, 16, 0, 0, 256, 0},
    {9751, "QvSPB_GetBus_8Way", "GetBus_8Way", 0, 8, 16, 0, 0, 512, 0},
    {9750, "QvSPB_GetBus_12Way", "GetBus_12Way", 0, 12, 16, 0, 0, 768, 0},
    {11000, "QvSPB_GlobalInput", "Global Input", 0, 1, 8, 0, 0, 0, 0},
    {11001, "QvSPB_GlobalOutput", "Global Output", 1, 0, 8, 0, 0, 0, 0},
    {11002, "QvSPB_DebugOutput", "Debug Output", 1, 0, 8, 0, 0, 0, 0},
    {513, "QvSPB_HalfRate", "Half Decimator", 1, 1, 0, 32, 0, 0, 0},
    {514, "QvSPB_Interpol2x", "2x Upsample", 1, 1, 0, 32, 0, 0, 0},
    {9200, "QvSPB_LookAheadGate", "LAGate", 2, 1, 32, 160, 0, 0, 0},
    {1110, "QvSPB_R27Compressor", "Compressor (R27)", 2, 1, 56, 24, 0, 0, 0},
    {543, "QvSPB_WvLegacyCompressor", "Compressor (Wv mono in)", 1, 1, 56, 24, 0, 0, 0},
    {10010, "QvSPB_CompressorFeedforward", "Compressor (Feedforward)", 2, 1, 56, 24, 0, 0, 0},
    {9118, "QvSPB_Max", "Max", 2, 1, 0, 0, 0, 0, 0},
    {137, "QvSPB_MonoMix", "Mono Mix", 2, 1, 8, 8, 0, 0, 0},
    {546, "QvSPB_DirectMix", "Direct Mix", 2, 1, 8, 8, 0, 0, 0},
    {132, "QvSPB_Mix2_1", "Mix 2 to 1", 2, 1, 8, 8, 0, 0, 0},
    {9104, "QvSPB_Peak_Meter", "Peak Meter", 1, 0, 16, 16, 0, 0, 0},
    {9702, "QvSPB_PutBus_1Way", "PutBus_1Way", 1, 0, 16, 0, 0, 0, 9752},
    {9704, "QvSPB_PutBus_2Way", "PutBus_2Way", 2, 0, 16, 0, 0, 0, 9754},
    {9703, "QvSPB_PutBus_4Way", "PutBus_4Way", 4, 0, 16, 0, 0, 0, 9753},
    {9701, "QvSPB_PutBus_8Way", "PutBus_8Way", 8, 0, 16, 0, 0, 0, 9751},
    {9700, "QvSPB_PutBus_12Way", "PutBus_12Way", 12, 0, 16, 0, 0, 0, 9750},
    {1145, "QvSPB_ReverbSpring", "Reverb Spring", 1, 1, 824, 96, 0, 0, 0},
    {9123, "QvSPB_SampleRateReducer", "SampleRateReducer", 1, 1, 8, 16, 0, 0, 0},
    {9121, "QvSPB_SharedResourceRead", "SharedResRead", 0, 1, 80, 0, 0, 0, 0},
    {9122, "QvSPB_SharedResourceWrite", "SharedResWrite", 1, 0, 80, 0, 0, 0, 0},
    {9100, "QvSPB_Sine_Tone", "Sine Tone", 0, 1, 8, 8, 0, 0, 0},
    {2095, "QvSPB_SlewRateLimit", "Slew Rate Limit", 1, 1, 24, 136, 0, 0, 0},
    {609, "QvSPB_StateVariableFilter", "State Variable Filter", 1, 1, 32, 16, 0, 0, 0},
    {9105, "QvSPB_Sum", "Sum", 2, 1, 0, 0, 0, 0, 0},
    {9503, "QvSPB_Sum_3x1", "Sum_3x1", 3, 1, 0, 0, 0, 0, 0},
    {2072, "QvSPB_ACRipple", "ACRippleGen", 1, 1, 24, 8, 0, 0, 0},
    {2063, "QvSPB_BypassCap", "BypassCap", 2, 1, 8, 8, 0, 0, 0},
    {2076, "QvSPB_GainAndClip", "GainAndClip", 1, 1, 16, 0, 0, 0, 0},
    {2062, "QvSPB_GridBiasExcursion", "GridBiasExcursion", 2, 1, 16, 8, 0, 0, 0},
    {2096, "QvSPB_GridBiasExcursionRel", "GridBiasExcursionRel", 2, 1, 24, 8, 0, 0, 0},
    {2049, "QvSPB_Pentode", "Pentode", 3, 1, 112, 136, 0, 0, 0},
    {2070, "QvSPB_SagDetectPP", "SagDetectPP", 2, 1, 16, 0, 0, 0, 0},
    {2066, "QvSPB_SagDetectSE", "SagDetectSE", 2, 1, 24, 0, 0, 0, 0},
    {2067, "QvSPB_SagFilter", "SagFilter", 1, 1, 32, 16, 0, 0, 0},
    {2082, "QvSPB_ToneStackFull", "ToneStackFullLoading", 1, 1, 1248, 104, 0, 0, 0},
    {2098, "QvSPB_Z30_TubeNoSag", "Z30TubeNoSag", 1, 1, 120, 152, 0, 0, 0},
    {2099, "QvSPB_Z30_TubeWithFeedback", "Z30TubeNoSagFeedback", 1, 1, 120, 152, 0, 0, 0},
    {2051, "QvSPB_ToneStack", "ToneStack", 1, 1, 904, 104, 0, 0, 0},
    {2056, "QvSPB_ToneStackNoMid", "ToneStackNoMid", 1, 1, 904, 104, 0, 0, 0},
    {2057, "QvSPB_ToneStackInputNetwork", "ToneStackInputNetwork", 1, 1, 904, 104, 0, 0, 0},
    {2048, "QvSPB_TubeJawn", "TubeJawn", 2, 1, 168, 144, 0, 0, 0},
    {259, "QvSPB_TubeSim", "TubeSim", 1, 1, 64, 160, 0, 0, 0},
    {135, "QvSPB_Tuner", "Tuner", 1, 0, 600, 320, 12288, 0, 0},
    {10013, "QvSPB_Tuner_ReportOctave", "Tuner (Report Octave)", 1, 0, 600, 320, 12288, 0, 0},
    {1084, "QvSPB_Diffrax_DiffusorHalf", "Dfrx Half Diff", 1, 1, 40, 16, 51200, 0, 0},
    {1083, "QvSPB_Diffrax_DiffusorFull", "Dfrx Full Diff", 1, 1, 40, 16, 102400, 0, 0},
    {1142, "QvSPB_Diffrax_DiffusorHalf_Interp", "Reverb - Diffusor (Half Rate)", 1, 1, 40, 40, 51200, 0, 0},
    {1143, "QvSPB_Diffrax_DiffusorFull_Interp", "Reverb - Diffusor (Full Rate)", 1, 1, 40, 40, 102400, 0, 0},
    {1086, "QvSPB_Diffrax_EarlyRef", "Dfrx Early Ref", 1, 10, 48, 24, 0, 0, 0},
    {1085, "QvSPB_Diffrax_Predelay", "Dfrx Pre Delay", 1, 1, 40, 32, 0, 0, 0},
    {10016, "QvSPB_NoiseGate", "Noise Gate with Sidechain", 2, 1, 24, 8, 0, 0, 0},
    {525, "QvSPB_WvNoiseGate", "Wv Noise Gate", 1, 1, 24, 8, 0, 0, 0},
    {527, "QvSPB_WvParamWah", "Wv Parametric Wah", 1, 1, 40, 24, 0, 0, 0},
    {9102, "QvSPB_Zero", "Zero", 0, 1, 0, 0, 0, 0, 0},
    {40016, "QvSPB_RotFDN12x12", "RotFDN12x12_Halvane", 14, 2, 768, 0, 106752, 0, 0},
    {40038, "QvSPB_RotFDNHadHouse16x16", "RotFDNHadHouse16x16_Halvane", 1, 2, 2416, 0, 110024, 0, 0},
    {40014, "QvSPB_SpectralProto", "SpectralProto_Halvane", 1, 1, 124144, 24, 0, 0, 0},
    {515, "QvSPB_Interpol2xPair", "2x Upsample (Pair)", 2, 2, 0, 64, 0, 0, 0},
};

// The shared-area offset each table row must end up with.
uint64_t expectedOffset(int32_t index, int32_t parent) {
  // The parent is looked at first because the five PutBus rows stand far below the GetBus rows,
  // where the index alone would give 3608. Rows with parent 0 leave the switch and are placed by
  // index.
  switch (parent) {
    case 9752: return 24;
    case 9754: return 792;
    case 9753: return 2072;
    case 9751: return 2328;
    case 9750: return 2840;
    default: break;
  }
  // A row starts where the shared bytes of all rows above it end, so only a row with shared bytes
  // moves the ones after it. The steps are 24 for the convolution, then 24 + 768 = 792, 792 + 1280
  // = 2072, 2072 + 256 = 2328, 2328 + 512 = 2840 and 2840 + 768 = 3608. A new row above index 39,
  // or a changed shared size, shifts these bounds or numbers and those in the switch too.
  if (index <= 22) return 0;  // up to and including the convolution type, which comes first
  // Index 35 is GetBus_1Way itself: it starts at 24, and its own 768 bytes count only from index
  // 36 on.
  if (index <= 35) return 24;
  if (index == 36) return 792;
  if (index == 37) return 2072;
  if (index == 38) return 2328;
  if (index == 39) return 2840;
  return 3608;
}

// Gives each test a freshly built registry of its own. The descriptors found through it are
// pointers, valid for a test's use until TearDown frees the registry.
class Registry : public ::testing::Test {
 protected:
  // A failed build is a fatal failure here, so GoogleTest skips the test body but still runs
  // TearDown. The braces on the member below make sure it starts zeroed.
  void SetUp() override { ASSERT_EQ(spb_buildRegistry(&registry), TORSACORE_OK); }
  void TearDown() override { spb_freeRegistry(&registry); }
  TorsaCore_Block_Registry registry{};
};

// Looks each row up by type id rather than by position, so it checks the lookup and the descriptor
// together. The order of the rows still counts, through the index given to expectedOffset.
TEST_F(Registry, EveryTypeIsRegisteredAsTheTableSays) {
  // kTable has exactly this many rows by its declared size. Should the count grow without a new
  // row, the last rows would be zeroed, and the lookup of type id 0 would stop the test.
  for (int32_t i = 0; i < SPB_BLOCK_TYPE_COUNT; ++i) {
    const Expected& e = kTable[i];
    SCOPED_TRACE(e.name);
    const TorsaCore_Block_Desc* d = spb_findBlock(&registry, e.typeId);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->typeId, e.typeId);
    // STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(d->name, e.name);
    EXPECT_STREQ(d->displayName, e.displayName);
    EXPECT_EQ(d->inputCount, e.inputs);
    EXPECT_EQ(d->outputCount, e.outputs);
    EXPECT_EQ(d->coefBytes, e.coef);
    EXPECT_EQ(d->stateBytes, e.state);
    EXPECT_EQ(d->largeBytes, e.large);
    EXPECT_EQ(d->sharedBytes, e.shared);
    EXPECT_EQ(d->parentTypeId, e.parent);
    EXPECT_EQ(d->sharedOffset, expectedOffset(i, e.parent));
  }
}

TEST_F(Registry, UsesOneHundredFortySevenNodesAndSumsTheSharedArea) {
  // The ids are stored digit by digit in hexadecimal, lowest digit first, and an id's last digit
  // needs no node of its own. The nodes counted are those below the root: 16 for the different
  // lowest digits, 81 for the different lowest two digits of ids with three or more, and 50 for
  // the lowest three of the four-digit ids, 147 in all. A new type adds a node for each such
  // ending not yet in use, so this number changes with the table.
  EXPECT_EQ(registry.map.cursor - registry.map.start, 147);
  // The sum of the shared column: 24 + 768 + 1280 + 256 + 512 + 768.
  EXPECT_EQ(registry.sharedAreaBytes, 3608u);
}

// Compares the two offsets with each other and not with fixed numbers, so it keeps its meaning
// when the sizes of the regions change. In each pair the GetBus id, the parent, comes first.
TEST_F(Registry, EachPutBusSharesTheRegionOfItsGetBus) {
  const int32_t pairs[][2] = {{9752, 9702}, {9754, 9704}, {9753, 9703}, {9751, 9701}, {9750, 9700}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[1]);
    const TorsaCore_Block_Desc* get = spb_findBlock(&registry, pair[0]);
    const TorsaCore_Block_Desc* put = spb_findBlock(&registry, pair[1]);
    ASSERT_NE(get, nullptr);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->sharedOffset, get->sharedOffset);
    EXPECT_EQ(put->parentTypeId, pair[0]);
  }
}

TEST_F(Registry, UnknownIdsAreNotFound) {
  // 9752 is 0x2618: 0x3618 walks the same three nodes and meets an empty
  // entry, 0x12618 needs a child below the entry that holds 9752.
  const int32_t unknown[] = {0, 1, 15, 16, 0x3618, 0x12618, 40039, -1, 0x7fffffff};
  // 0, 1 and 15 end at entries of the root, and 16 one level down, that lead on to longer ids but
  // hold no type: a lookup has to test the value, not just that the path exists. 40039 is 0x9C67,
  // next to the registered 0x9C66, yet it parts from it at the very first digit. -1 and 0x7fffffff
  // both end in 0xFF, as no registered id does.
  for (int32_t id : unknown) EXPECT_EQ(spb_findBlock(&registry, id), nullptr) << id;
}

TEST_F(Registry, FindsATypeThreeLevelsDeep) {
  // 40038 = 0x9C66: root entry 6, then 6, then C, the descriptor in entry 9.
  const TorsaCore_Id_Map_Node* n1 = registry.map.root.entries[6].child;
  // Each step is an ASSERT because the next line reads through the pointer.
  ASSERT_NE(n1, nullptr);
  const TorsaCore_Id_Map_Node* n2 = n1->entries[6].child;
  ASSERT_NE(n2, nullptr);
  const TorsaCore_Id_Map_Node* n3 = n2->entries[0xC].child;
  ASSERT_NE(n3, nullptr);
  const TorsaCore_Block_Desc* d = spb_findBlock(&registry, 40038);
  ASSERT_NE(d, nullptr);
  // Compares pointers, so the walk by hand and the lookup must reach the very same descriptor, not
  // two with equal contents.
  EXPECT_EQ(n3->entries[9].value, d);
  EXPECT_STREQ(d->name, "QvSPB_RotFDNHadHouse16x16");
}

TEST_F(Registry, TheRoutingBlocksProcessAndTheStatelessOnesHaveNoInit) {
  // These five have neither coefficient nor state bytes in kTable, so there is nothing for init or
  // setParam to fill.
  const int32_t stateless[] = {9117, 9118, 9105, 9503, 9102};
  // A block with no state bytes can still belong here: 1079 has 16 coefficient bytes and 0 of
  // state, and so has both functions. The two lists are kept by hand, and a type in neither, such
  // as the convolution 10012, is not checked by this test.
  const int32_t others[] = {1079, 9016, 128,  549,  519,  10002, 10003, 10017, 9752,  9754, 9753, 9751, 9750, 11000,
                            11001, 11002, 137, 546, 132, 9702, 9704, 9703, 9701, 9700, 9123, 9121, 9122, 9100};
  for (int32_t id : stateless) {
    const TorsaCore_Block_Desc* d = spb_findBlock(&registry, id);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->process, nullptr) << id;
    EXPECT_EQ(d->init, nullptr) << id;
    EXPECT_EQ(d->setParam, nullptr) << id;
  }
  for (int32_t id : others) {
    const TorsaCore_Block_Desc* d = spb_findBlock(&registry, id);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->process, nullptr) << id;
    EXPECT_NE(d->init, nullptr) << id;
    EXPECT_NE(d->setParam, nullptr) << id;
    // Exactly the five GetBus ids lie in this range. The PutBus ids, 9700 to 9704, fall outside
    // it: they share their parent's region and must have no initShared of their own. The
    // comparison below checks both directions, present for a GetBus and null for the rest.
    const bool getBus = id >= 9750 && id <= 9754;
    EXPECT_EQ(d->initShared != nullptr, getBus) << id;
    EXPECT_EQ(d->release, nullptr) << id;
    EXPECT_EQ(d->reset, nullptr) << id;
  }
}

// Stands outside the fixture because it builds and frees the registry itself, twice in the same
// object.
TEST(RegistryLifetime, GettersRewriteTheirDescriptorsAndALaterBuildRestoresTheLayout) {
  TorsaCore_Block_Registry registry{};
  ASSERT_EQ(spb_buildRegistry(&registry), TORSACORE_OK);
  spb_freeRegistry(&registry);
  // 9752 was registered a moment ago, so this shows that a freed registry can still be asked and
  // has let go of its entries.
  EXPECT_EQ(spb_findBlock(&registry, 9752), nullptr);

  // The table order is the registry order, and each getter zeroes its offset.
  for (int32_t i = 0; i < SPB_BLOCK_TYPE_COUNT; ++i) {
    // Calling a getter directly resets the offset that a build had assigned, so it must not be
    // done while a registry's layout is in use. Here the registry has been freed first.
    const TorsaCore_Block_Desc* d = spb_getterTable[i]();
    EXPECT_EQ(d->typeId, kTable[i].typeId) << i;
    EXPECT_EQ(d->sharedOffset, 0u) << i;
  }

  // Built again without zeroing the object in between, so the free has to leave it ready for a new
  // build.
  ASSERT_EQ(spb_buildRegistry(&registry), TORSACORE_OK);
  // Three kinds of placement: a block with a region of its own, one placed through its parent, and
  // one that follows all the regions.
  EXPECT_EQ(spb_findBlock(&registry, 9750)->sharedOffset, 2840u);
  EXPECT_EQ(spb_findBlock(&registry, 9700)->sharedOffset, 2840u);
  EXPECT_EQ(spb_findBlock(&registry, 11000)->sharedOffset, 3608u);
  // Still 147, not 294: the second build counts its nodes from the start again.
  EXPECT_EQ(registry.map.cursor - registry.map.start, 147);
  spb_freeRegistry(&registry);
  spb_freeRegistry(&registry);  // a second free is harmless
}

}  // namespace
