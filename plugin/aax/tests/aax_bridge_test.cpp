// The editor's direct bridge over a process object on the real engine.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aax_process_fixture.h"
#include "platform/aax/mock_host/render_session.h"
#include "plugin/aax/processor_bridge_aax.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/vst3/host_identification.h"
#include "plugin/vst3/shell/bridge_result.h"
#include "plugin/vst3/shell/small_replies.h"

namespace aaxtest {
namespace {

namespace Result = QvBridgeResult;

class AaxBridgeTest : public AaxProcessTest {
 protected:
  // The bridge holds the bare process pointer, so the process has to be made first.
  void Open() {
    ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
    bridge = std::make_unique<QvVarnholtPluginProcessorBridgeAAX>(process);
  }
  // A group of the variant with exactly size ids, or -1.
  int32_t GroupOfSize(int32_t size) {
    // A group's number is also its first parameter id, so the size follows from the last id: group
    // 0x1000 with last id 0x1007 has 0x1007 - 0x1000 + 1 = 8 ids.
    for (int32_t group = 0x1000; group < 0x10000; group += 0x100) {
      const int32_t last = QvGetParamGroupLastId(0, static_cast<uint32_t>(group));
      if (last != -1 && last - group + 1 == size) return group;
    }
    return -1;
  }

  // Empty until Open has run; the test without a processor builds its own bridges instead.
  std::unique_ptr<QvVarnholtPluginProcessorBridgeAAX> bridge;
};

TEST_F(AaxBridgeTest, WithoutAProcessorEveryProcessorCallAnswersMinusOneButTheHostIdIsAax) {
  process = static_cast<K47AAXProcess*>(K47AAXProcess::Create());  // no EffectInit
  // Two ways of having no processor: a process object that was never initialized, and no process
  // object at all.
  for (K47AAXProcess* p : {process, static_cast<K47AAXProcess*>(nullptr)}) {
    QvVarnholtPluginProcessorBridgeAAX b(p);
    TorsaCore_Param_Value v = QvFloatValue(0.5f);
    int32_t index = 7;
    float display = 0.0f;
    QvPresetInfo preset;
    QvIRInfo ir;
    QvRealTimeStatus status;
    QvPluginVersionInfo version;
    QvParamGroupEntry entries[4];
    uint32_t count = 4;
    uint8_t cc = 0;
    EXTERNAL_PLUGIN_NOTIFY n{1, 2, 3, 4};
    QvExternalNotifications taken;
    // The lambdas capture the locals above by reference and share them, so one loop can make every
    // processor request with valid arguments and a failure can only come from the absent
    // processor.
    const std::vector<std::function<int32_t()>> calls = {
        [&] { return b.PluginToHostParam(0x1001, v, &index, &display); },
        [&] { return b.HostToPluginParam(0, 0.5f, &index, &v); },
        [&] { return b.LoadPreset("/tmp/none.vorn"); },
        [&] { return b.SavePreset("/tmp/none.vorn", "n", 2); },
        [&] { return b.GetPresetInfo(&preset); },
        [&] { return b.LoadIRFile(0, "a.wav", "/tmp"); },
        [&] { return b.GetIRInfo(&ir); },
        [&] { return b.GetRealTimeStatus(&status); },
        [&] { return b.GetPluginVersionInfo(&version); },
        [&] { return b.SetParameter(0x1001, &v, 0); },
        [&] { return b.GetParameter(0x1001, &v); },
        [&] { return b.GetParametersForGroup(0, 0x1000, entries, &count); },
        [&] { return b.GetMIDIAssignsForGroup(0, 0x1000, entries, &count); },
        [&] { return b.GetMIDIAssign(0x1001, &cc); },
        [&] { return b.SetMIDIAssign(0x1001, 7); },
        [&] { return b.BroadcastExternalNotification(&n); },
        [&] { return b.GetExternalNotifications(&taken); },
    };
    // The number in the message is the lambda's place in the list, counted from 0.
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i](), Result::kNotDelivered) << "call " << i;
    // GetMIDIAssign writes "no controller" to its output even though the call itself fails, so a
    // caller that ignores the result does not show controller 0.
    EXPECT_EQ(cc, kQvNoController);
    int32_t id = 0;
    EXPECT_EQ(b.GetHostId(&id), Result::kOk);
    EXPECT_EQ(id, QvHostId::kAax);
  }
}

TEST_F(AaxBridgeTest, HostParametersAreTheAaxOnesAndTheHostVersionIsNotProvided) {
  Open();
  QvHostParamInfo info{};
  // Filled beforehand so that the last check can tell an untouched output from an emptied one.
  QvString version("kept");
  EXPECT_EQ(bridge->GetHostParamCount(), 0);
  EXPECT_EQ(bridge->GetHostParamInfo(0, &info), Result::kNotProvided);
  EXPECT_EQ(bridge->GetHostVersion(version), Result::kNotProvided);
  EXPECT_STREQ(version.CStr(), "kept");
}

TEST_F(AaxBridgeTest, ValuesAndConversionsAreTheProcessorsOwn) {
  Open();
  const QvParamDef row = *Processor().GetParamRow(RowOfKind(Processor(), kQvValueFloat));
  const TorsaCore_Param_Value top = row.max;
  // Results of 0 and above count as success here; only a negative one is a failure.
  ASSERT_GE(bridge->SetParameter(static_cast<int32_t>(row.id), &top, 0), 0);
  TorsaCore_Param_Value read{};
  ASSERT_GE(bridge->GetParameter(static_cast<int32_t>(row.id), &read), 0);
  EXPECT_FLOAT_EQ(read.value.f, top.value.f);

  int32_t index = -1;
  float display = 0.0f;
  ASSERT_GE(bridge->PluginToHostParam(static_cast<int32_t>(row.id), top, &index, &display), 0);
  EXPECT_EQ(index, static_cast<int32_t>(HostIndex(row.id)));
  int32_t id = 0;
  TorsaCore_Param_Value back{};
  // The round trip: the index and display value from the first conversion go back in and must give
  // the same id and the row's maximum again.
  ASSERT_GE(bridge->HostToPluginParam(index, display, &id, &back), 0);
  EXPECT_EQ(id, static_cast<int32_t>(row.id));
  EXPECT_FLOAT_EQ(back.value.f, top.value.f);
  // A failed conversion leaves "none" in its outputs.
  EXPECT_LT(bridge->HostToPluginParam(-5, 0.0f, &id, &back), 0);
  // The id still held the row's id from the successful conversion, so -1 shows that the failed
  // call overwrote it.
  EXPECT_EQ(id, -1);
  EXPECT_EQ(back.type, kQvValueFloat);
  EXPECT_EQ(back.value.f, 0.0f);
}

// One request size and the count that must come back for it.
struct GroupCase {
  // Becomes the end of the test's name, where googletest accepts only letters, digits and
  // underscores, and no name twice.
  const char* name;
  uint32_t asked;
  uint32_t expected;  // with the group's size 8
};

class AaxBridgeGroup : public AaxBridgeTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(AaxBridgeGroup, TheCallersCountIsCappedByTheGroupsSize) {
  Open();
  const int32_t group = GroupOfSize(8);
  ASSERT_NE(group, -1) << "the variant has no group of eight";
  // 80 entries are more than the largest request of 64, so a write past the group's end still
  // lands inside the vector, where the -7 marker reveals it.
  std::vector<QvParamGroupEntry> entries(80, QvParamGroupEntry{-7, {}});
  // In and out: the room offered going in, the number of entries written coming back.
  uint32_t count = GetParam().asked;
  ASSERT_EQ(bridge->GetParametersForGroup(0, group, entries.data(), &count), Result::kOk);
  EXPECT_EQ(count, GetParam().expected);
  for (uint32_t i = 0; i < count; ++i) {
    // Entries come in id order without gaps: entry 3 of group 0x1000 would be id 0x1003.
    EXPECT_EQ(entries[i].paramId, group + static_cast<int32_t>(i));
    const TorsaCore_Param_Value v = Value(static_cast<uint32_t>(group) + i);
    EXPECT_EQ(entries[i].value.type, v.type);
    EXPECT_EQ(entries[i].value.value.i, v.value.i);
  }
  // For 64 asked this is entry 8, just past the group; for 3 asked it is entry 3, which the group
  // has but the caller gave no room for; for 0 it is the very first.
  EXPECT_EQ(entries[count].paramId, -7);  // nothing written past the count
}

INSTANTIATE_TEST_SUITE_P(All, AaxBridgeGroup,
                         ::testing::Values(GroupCase{"MoreThanTheGroup", 64, 8}, GroupCase{"Fewer", 3, 3},
                                           GroupCase{"None", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AaxBridgeTest, AGroupTheVariantLacksGivesNoEntries) {
  Open();
  QvParamGroupEntry entries[4];
  // Goes in as 4 and must come back as 0, so a caller that loops over the count reads no unwritten
  // entry even if it ignores the result.
  uint32_t count = 4;
  EXPECT_EQ(bridge->GetParametersForGroup(0, 0x7e00, entries, &count), Result::kBadArgument);
  EXPECT_EQ(count, 0u);
}

TEST_F(AaxBridgeTest, AControllerMovedBeforeItIsAssignedMovesItsParameterAtOnce) {
  Open();
  const QvParamDef row = *Processor().GetParamRow(RowOfKind(Processor(), kQvValueFloat));
  // A control change on the first MIDI channel: controller 21 moves to 127, the highest value a
  // controller can have.
  midi.Add(10, {0xB0, 21, 127});
  Buffers b(256, 2, 2);
  Render(b);
  // No assignment exists yet, so the render must not have moved the parameter; were it at its
  // maximum already, the check after the assignment would prove nothing.
  ASSERT_NE(Value(row.id).value.f, row.max.value.f);
  // The controller's last value was remembered, so the assignment alone applies it: 127 is full
  // scale and gives the row's maximum without another render.
  ASSERT_EQ(bridge->SetMIDIAssign(static_cast<int32_t>(row.id), 21), Result::kOk);
  EXPECT_FLOAT_EQ(Value(row.id).value.f, row.max.value.f);

  uint8_t cc = 0;
  ASSERT_EQ(bridge->GetMIDIAssign(static_cast<int32_t>(row.id), &cc), Result::kOk);
  EXPECT_EQ(cc, 21);
  // A controller that never moved applies nothing; 255 clears.
  const QvParamDef other = *Processor().GetParamRow(RowOfKind(Processor(), kQvValueInt));
  // An integer row this time, read before the assignment to compare with afterwards.
  const TorsaCore_Param_Value before = Value(other.id);
  ASSERT_EQ(bridge->SetMIDIAssign(static_cast<int32_t>(other.id), 22), Result::kOk);
  EXPECT_EQ(Value(other.id).value.i, before.value.i);
  ASSERT_EQ(bridge->SetMIDIAssign(static_cast<int32_t>(row.id), 255), Result::kOk);
  // Asking for a parameter without a controller is no error: the answer is kOk and the controller
  // reads 255.
  ASSERT_EQ(bridge->GetMIDIAssign(static_cast<int32_t>(row.id), &cc), Result::kOk);
  EXPECT_EQ(cc, 255);
}

TEST_F(AaxBridgeTest, TheMidiGroupFormNamesEachAssignedController) {
  Open();
  const int32_t group = GroupOfSize(8);
  ASSERT_NE(group, -1);
  // The group's third id gets a controller, so entry 2 of the reply must name it and its
  // neighbour, entry 3, must not.
  ASSERT_EQ(bridge->SetMIDIAssign(group + 2, 64), Result::kOk);
  QvParamGroupEntry entries[8];
  uint32_t count = 8;
  ASSERT_EQ(bridge->GetMIDIAssignsForGroup(0, group, entries, &count), Result::kOk);
  ASSERT_EQ(count, 8u);
  // In the MIDI form the type tells the two cases apart: 2 with the controller number when
  // assigned, 0 with 255 when not.
  EXPECT_EQ(entries[2].value.type, 2);
  EXPECT_EQ(entries[2].value.value.i, 64);
  EXPECT_EQ(entries[3].value.type, 0);
  EXPECT_EQ(entries[3].value.value.i, 255);
}

TEST_F(AaxBridgeTest, The257thDistinctAssignmentIsRefusedAndChangesNothing) {
  Open();
  // Fills the list with 256 different parameters. The controllers repeat from i = 128 on (i = 130
  // gives 2), as the limit counts parameters and not controllers.
  for (int32_t i = 0; i < 256; ++i)
    ASSERT_EQ(bridge->SetMIDIAssign(0x70000 + i, static_cast<uint8_t>(i % 128)), 0);
  // This has to be a copy: GetMidiAssignList can be bound as a reference to the live list, as
  // below, and two references would compare the list with itself.
  const QvPluginProcessor2::MidiAssignList before = Processor().GetMidiAssignList();
  EXPECT_EQ(bridge->SetMIDIAssign(0x70000 + 256, 5), Result::kNoMessage);
  const QvPluginProcessor2::MidiAssignList& after = Processor().GetMidiAssignList();
  ASSERT_EQ(after.count, before.count);
  for (uint32_t i = 0; i < after.count; ++i) {
    EXPECT_EQ(after.items[i].parameterId, before.items[i].parameterId);
    EXPECT_EQ(after.items[i].controller, before.items[i].controller);
  }
  // A listed parameter still takes a new controller.
  EXPECT_EQ(bridge->SetMIDIAssign(0x70000 + 3, 99), Result::kOk);
}

TEST_F(AaxBridgeTest, ABroadcastReachesEveryOtherInstanceButNotTheSender) {
  Open();
  // The process is initialized with a bare pointer to the controller, so both are kept together
  // until the process is gone. The process itself is deleted by hand.
  struct Other {
    std::unique_ptr<aaxhost::HostController> controller;
    K47AAXProcess* process;
  };
  std::vector<Other> others;
  for (int i = 0; i < 2; ++i) {
    Other o{std::make_unique<aaxhost::HostController>(48000.0f, aaxhost::StemOf(2), aaxhost::StemOf(2)),
            static_cast<K47AAXProcess*>(K47AAXProcess::Create())};
    // Each receiver has a host controller of its own but shares the fixture's transport.
    ASSERT_EQ(o.process->Initialize(o.controller.get(), &transport), AAX_SUCCESS);
    others.push_back(std::move(o));
  }
  const EXTERNAL_PLUGIN_NOTIFY n{1, 10, 20, 30};
  EXPECT_EQ(bridge->BroadcastExternalNotification(&n), Result::kOk);

  QvExternalNotifications taken;
  ASSERT_EQ(bridge->GetExternalNotifications(&taken), Result::kOk);
  // The sender is checked first, with a record that no receiver has filled yet.
  EXPECT_EQ(taken.count, 0u);
  for (Other& o : others) {
    // A bridge can be made on the spot for any process, since it only holds the pointer.
    QvVarnholtPluginProcessorBridgeAAX theirs(o.process);
    ASSERT_EQ(theirs.GetExternalNotifications(&taken), Result::kOk);
    ASSERT_EQ(taken.count, 1u);
    EXPECT_EQ(taken.items[0].what, 1);
    EXPECT_EQ(taken.items[0].intParam3, 30);
    // Uninitialize runs before the delete, while the host controller in o is still alive.
    o.process->Uninitialize();
    delete o.process;
  }
}

TEST_F(AaxBridgeTest, AnImpulseResponsePathThatLeavesTheFolderIsRefused) {
  Open();
  // The relative path climbs two levels above the user folder. The bridge passes it on as it is,
  // so the refusal is the processor's own.
  EXPECT_LT(bridge->LoadIRFile(0, "../../etc/passwd", "/tmp/iw-user-irs"), 0);
  QvIRInfo ir;
  // The refused load does not spoil later requests: the record can still be read.
  EXPECT_EQ(bridge->GetIRInfo(&ir), Result::kOk);
}

TEST_F(AaxBridgeTest, VersionAndPresetRecordsAreFilled) {
  Open();
  QvPluginVersionInfo version;
  ASSERT_EQ(bridge->GetPluginVersionInfo(&version), Result::kOk);
  EXPECT_EQ(version.moduleVersion, Processor().GetPackedModuleVersion());
  // The last byte of each fixed text field must be 0, so that it can be read as a C string however
  // long the text was.
  EXPECT_EQ(version.engineBuild[sizeof version.engineBuild - 1], 0);
  QvPresetInfo preset;
  ASSERT_EQ(bridge->GetPresetInfo(&preset), Result::kOk);
  EXPECT_EQ(preset.name[sizeof preset.name - 1], 0);
  EXPECT_EQ(preset.path[sizeof preset.path - 1], 0);
  QvRealTimeStatus status;
  EXPECT_GE(bridge->GetRealTimeStatus(&status), 0);
}

}  // namespace
}  // namespace aaxtest
