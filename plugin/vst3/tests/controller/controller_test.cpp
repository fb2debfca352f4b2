#include "plugin/vst3/varnholt_vst_edit_controller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/vst3/testing/component_handler.h"
#include "platform/vst3/hosting/connection_proxy.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/kit_object.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/vst3/message_attributes.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/shell/small_replies.h"
#include "platform/vst3/hosting/memory_stream.h"
#include "plugin/vst3/tests/bridge_halves.h"

namespace bridge_test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Hosting::HostApplication;
using Hosting::HostConnection;
using HostKit::RecordingComponentHandler;

// An id no variant's table holds, so its row has no formatter.
constexpr uint32_t kUnknownCoreId = 0x7FFF0001;
// What the component would send for a row that has a formatter: an address
// that must never be called.
constexpr uint64_t kBogusFormatter = 0xDEAD0000BEEFull;

QvHostParamInfo Row(const char* name, int32_t style, float lo, float hi, float def, uint32_t coreId,
                    const char* unit = "", const char* options = "") {
  QvHostParamInfo row{};
  std::snprintf(row.name, sizeof row.name, "%s", name);
  std::snprintf(row.unit, sizeof row.unit, "%s", unit);
  std::snprintf(row.options, sizeof row.options, "%s", options);
  row.style = style;
  row.lo = lo;
  row.hi = hi;
  row.defaultValue = def;
  row.paramId = coreId;
  row.formatter = kBogusFormatter;
  return row;
}

// A Vorn row that has a formatter, for the lookup by core id.
const QvParamDef& FormattedRow() {
  for (const QvParamDef& row : QvVariantRecord().rows) {
    if (row.formatter != nullptr) return row;
  }
  static const QvParamDef none{};
  return none;
}

std::u16string Text(IEditController* c, ParamID id, ParamValue v) {
  String128 out{};
  EXPECT_EQ(c->getParamStringByValue(id, v, out), kResultOk);
  return out;
}

std::u16string Wide(const char* text) {
  return std::u16string(text, text + std::strlen(text));
}

// A controller joined to a scripted component that answers the host id,
// the row count and each row's record as the test's table says.
class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    component_->script = [this](const Recorded& r) { return AnswerFor(r); };
    ASSERT_EQ(controller_->initialize(host_.get()), kResultOk);
    ASSERT_EQ(controller_->setComponentHandler(handler_.get()), kResultOk);
  }
  void TearDown() override { controller_->terminate(); }

  Answer AnswerFor(const Recorded& r) {
    Answer answer;
    if (r.id == QvBridgeMessage::kHostId) {
      answer.data = I32(hostId);
    } else if (r.id == QvBridgeMessage::kHostParamCount) {
      answer.data = I32(static_cast<int32_t>(rows.size()));
    } else if (r.id == QvBridgeMessage::kHostParamInfo) {
      const Bytes& index = r.blobs.at(QvBridgeAttr::kHostIndex);
      const int32_t i = QvLe::GetI32(index.data());
      if (failing.count(i) != 0 || i < 0 || i >= static_cast<int32_t>(rows.size())) {
        answer.result = -4;
      } else {
        Bytes record(kQvHostParamInfoBytes);
        QvWriteHostParamInfo(rows[static_cast<size_t>(i)], record.data());
        answer.data = record;
      }
    } else if (r.id == QvBridgeMessage::kGetParameter) {
      // The core value is the row's display value itself, as a float.
      const int32_t core = QvLe::GetI32(r.blobs.at(QvBridgeAttr::kPluginParamId).data());
      Bytes value(kQvParamValueReplyBytes);
      QvWriteParamValueBytes(QvParamFloat(current.count(core) != 0 ? current.at(core) : 0.0f), value.data());
      answer.data = value;
    } else if (r.id == QvBridgeMessage::kPluginToHostParam) {
      const int32_t core = QvLe::GetI32(r.blobs.at(QvBridgeAttr::kPluginParamId).data());
      const TorsaCore_Param_Value value = QvReadParamValueBytes(r.blobs.at(QvBridgeAttr::kPluginParamValue).data());
      QvPluginToHostReply reply{-1, value.value.f};
      for (size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<int32_t>(rows[i].paramId) == core) reply.hostIndex = static_cast<int32_t>(i);
      }
      Bytes bytes(kQvPluginToHostReplyBytes);
      QvWritePluginToHostReply(reply, bytes.data());
      answer.data = bytes;
    } else {
      answer.result = -3;
    }
    return answer;
  }

  void Connect() { ASSERT_EQ(connection_.connect(), kResultOk); }

  ParameterInfo Info(int32 index) {
    ParameterInfo info{};
    EXPECT_EQ(controller_->getParameterInfo(index, info), kResultOk);
    return info;
  }

  int32_t hostId = 0;
  std::vector<QvHostParamInfo> rows = {
      Row("Drive", 0, 0.0f, 10.0f, 2.5f, kUnknownCoreId, "dB"),
      Row("Bypass", 1, 0.0f, 1.0f, 0.0f, 0x1F000),
      Row("Voicing", 2, 0.0f, 4.0f, 1.0f, kUnknownCoreId + 1, "", "Warm\nBright\nDark"),
      Row("Tone", 0, 0.0f, 10.0f, 5.0f, FormattedRow().id, FormattedRow().unit),
  };
  std::map<int32_t, bool> failing;
  // What the component holds now, display values by core id.
  std::map<int32_t, float> current;

  InterfacePtr<HostApplication> host_ = InterfacePtr<HostApplication>::adopt(new HostApplication);
  InterfacePtr<QvVarnholtVSTEditController> controller_ =
      InterfacePtr<QvVarnholtVSTEditController>::adopt(new QvVarnholtVSTEditController);
  InterfacePtr<ScriptedComponent> component_ =
      InterfacePtr<ScriptedComponent>::adopt(new ScriptedComponent(host_.get()));
  InterfacePtr<RecordingComponentHandler> handler_ =
      InterfacePtr<RecordingComponentHandler>::adopt(new RecordingComponentHandler);
  HostConnection connection_{component_.get(), controller_.get()};
};

TEST_F(ControllerTest, HasNoParametersBeforeConnect) {
  EXPECT_EQ(controller_->getParameterCount(), 0);
  ParamID id = 0;
  EXPECT_EQ(controller_->getMidiControllerAssignment(0, 0, 7, id), kResultFalse);
}

TEST_F(ControllerTest, ConnectBuildsHostAndControllerParametersAndTellsTheHost) {
  Connect();
  const int32 n = static_cast<int32>(rows.size());
  ASSERT_EQ(controller_->getParameterCount(), n + 130);
  EXPECT_EQ(controller_->GetHostParamCount(), n);
  for (int32 i = 0; i < n; ++i) {
    const ParameterInfo info = Info(i);
    EXPECT_EQ(info.id, static_cast<ParamID>(i));
    EXPECT_TRUE(info.flags & ParameterInfo::kCanAutomate) << i;
    EXPECT_EQ(std::u16string(info.title), Wide(rows[static_cast<size_t>(i)].name));
    EXPECT_EQ(std::u16string(info.shortTitle), std::u16string(info.title));
    EXPECT_EQ(std::u16string(info.units), u"");
  }
  for (int32 c = 0; c < 130; ++c) {
    const ParameterInfo info = Info(n + c);
    EXPECT_EQ(info.id, static_cast<ParamID>(n + c));
    EXPECT_EQ(std::u16string(info.title), u"CC " + Wide(std::to_string(c).c_str()));
    EXPECT_EQ(info.stepCount, 127);
    EXPECT_EQ(info.flags, 0);
    EXPECT_EQ(info.defaultNormalizedValue, 0.0);
  }
  const auto calls = handler_->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, RecordingComponentHandler::Kind::kRestartComponent);
  EXPECT_EQ(calls[0].flags, kMidiCCAssignmentChanged);
}

TEST_F(ControllerTest, StylesGiveTheirParameterKinds) {
  Connect();
  const ParameterInfo drive = Info(0);
  EXPECT_EQ(drive.stepCount, 0);
  EXPECT_DOUBLE_EQ(drive.defaultNormalizedValue, 0.25);
  EXPECT_DOUBLE_EQ(controller_->getParamNormalized(0), 0.25);
  EXPECT_DOUBLE_EQ(controller_->normalizedParamToPlain(0, 0.5), 5.0);

  const ParameterInfo bypass = Info(1);
  EXPECT_EQ(bypass.stepCount, 1);
  EXPECT_FALSE(bypass.flags & ParameterInfo::kIsList);

  const ParameterInfo voicing = Info(2);
  EXPECT_TRUE(voicing.flags & ParameterInfo::kIsList);
  EXPECT_EQ(voicing.stepCount, 4);
  EXPECT_DOUBLE_EQ(voicing.defaultNormalizedValue, 0.25);
  EXPECT_EQ(Text(controller_.get(), 2, 0.0), u"Warm");
  EXPECT_EQ(Text(controller_.get(), 2, 0.5), u"Dark");
  EXPECT_EQ(Text(controller_.get(), 2, 0.75), u"4");
  EXPECT_EQ(Text(controller_.get(), 2, 1.0), u"5");
}

struct BypassCase {
  const char* name;
  int32_t hostId;
  bool flagged;
};

class ControllerBypass : public ControllerTest, public ::testing::WithParamInterface<BypassCase> {};

TEST_P(ControllerBypass, MasterBypassIsFlaggedButInLive) {
  hostId = GetParam().hostId;
  Connect();
  EXPECT_EQ(controller_->GetHostId(), GetParam().hostId);
  EXPECT_EQ((Info(1).flags & ParameterInfo::kIsBypass) != 0, GetParam().flagged);
  for (int32 i : {0, 2, 3}) EXPECT_FALSE(Info(i).flags & ParameterInfo::kIsBypass) << i;
}

INSTANTIATE_TEST_SUITE_P(All, ControllerBypass,
                         ::testing::Values(BypassCase{"UnknownHost", 0, true}, BypassCase{"Live", 10, false},
                                           BypassCase{"Standalone", 13, true}),
                         [](const ::testing::TestParamInfo<BypassCase>& info) { return info.param.name; });

TEST_F(ControllerTest, ContinuousTextUsesTheVariantsFormatterNotTheRecordsAddress) {
  const QvParamDef& formatted = FormattedRow();
  ASSERT_NE(formatted.formatter, nullptr);
  Connect();
  EXPECT_EQ(Text(controller_.get(), 0, 0.314), u"3.1 dB");
  char expected[128];
  formatted.formatter(5.0, formatted.unit, expected, sizeof expected);
  EXPECT_EQ(Text(controller_.get(), 3, 0.5), Wide(expected));
}

TEST_F(ControllerTest, AFailedInfoRequestGivesAnUnnamedEmptyRange) {
  failing[1] = true;
  rows[0].lo = rows[0].hi = 3.0f;
  Connect();
  ASSERT_EQ(controller_->getParameterCount(), static_cast<int32>(rows.size()) + 130);
  const ParameterInfo failed = Info(1);
  EXPECT_EQ(std::u16string(failed.title), u"");
  EXPECT_EQ(failed.stepCount, 0);
  EXPECT_EQ(failed.flags, ParameterInfo::kCanAutomate);
  EXPECT_EQ(failed.defaultNormalizedValue, 0.0);
  EXPECT_EQ(controller_->plainParamToNormalized(1, 0.0), 0.0);
  // An empty range defaults to 0 and converts to 0, never to NaN.
  EXPECT_EQ(Info(0).defaultNormalizedValue, 0.0);
  EXPECT_EQ(controller_->plainParamToNormalized(0, 3.0), 0.0);
}

TEST_F(ControllerTest, AnUnknownStyleMakesNoParameter) {
  rows[2].style = 7;
  Connect();
  ASSERT_EQ(controller_->getParameterCount(), static_cast<int32>(rows.size()) - 1 + 130);
  EXPECT_EQ(Info(2).id, 3u);
}

// A peer that takes no message.
class DeafPeer : public Hosting::KitObject<IConnectionPoint> {
 public:
  tresult connect(IConnectionPoint*) override { return kResultOk; }
  tresult disconnect(IConnectionPoint*) override { return kResultOk; }
  tresult notify(IMessage*) override { return kResultFalse; }
};

TEST_F(ControllerTest, WhenTheBridgeFailsOnlyControllerParametersExist) {
  auto deaf = InterfacePtr<DeafPeer>::adopt(new DeafPeer);
  ASSERT_EQ(controller_->connect(deaf.get()), kResultOk);
  EXPECT_EQ(controller_->getParameterCount(), 130);
  EXPECT_EQ(controller_->GetHostParamCount(), 0);
  EXPECT_EQ(controller_->GetHostId(), 0);
  EXPECT_EQ(Info(0).id, 0u);
  EXPECT_EQ(std::u16string(Info(0).title), u"CC 0");
}

TEST_F(ControllerTest, ASecondOrNullConnectBuildsNothing) {
  EXPECT_EQ(controller_->connect(nullptr), kInvalidArgument);
  EXPECT_EQ(controller_->getParameterCount(), 0);
  Connect();
  const size_t requests = component_->requests().size();
  EXPECT_EQ(controller_->connect(component_.get()), kResultFalse);
  EXPECT_EQ(controller_->getParameterCount(), static_cast<int32>(rows.size()) + 130);
  EXPECT_EQ(component_->requests().size(), requests);
  EXPECT_EQ(handler_->calls().size(), 1u);
}

TEST_F(ControllerTest, MidiControllersMapToTheirParameters) {
  Connect();
  const ParamID n = static_cast<ParamID>(rows.size());
  ParamID id = 0;
  EXPECT_EQ(controller_->getMidiControllerAssignment(1, 0, 7, id), kResultFalse);
  ASSERT_EQ(controller_->getMidiControllerAssignment(0, 15, 7, id), kResultOk);
  EXPECT_EQ(id, n + 7);
  ASSERT_EQ(controller_->getMidiControllerAssignment(0, 0, kPitchBend, id), kResultOk);
  EXPECT_EQ(id, n + 129);
  EXPECT_EQ(controller_->getMidiControllerAssignment(0, 0, 130, id), kResultFalse);
  EXPECT_EQ(controller_->getMidiControllerAssignment(0, 0, -1, id), kResultFalse);
  void* mapping = nullptr;
  ASSERT_EQ(controller_->queryInterface(IMidiMapping::iid.data(), &mapping), kResultOk);
  static_cast<IMidiMapping*>(mapping)->release();
}

TEST_F(ControllerTest, HostParameterChangesFromTheComponentSetTheValue) {
  Connect();
  auto message = InterfacePtr<IMessage>::adopt(component_->AllocateMessage());
  message->setMessageID(QvBridgeMessage::kHostParameterChange);
  QvMessageAttr::SetInt32(message->getAttributes(), QvBridgeAttr::kHostIndex, 0);
  QvMessageAttr::SetFloat32(message->getAttributes(), QvBridgeAttr::kHostParamValue, 0.75f);
  EXPECT_EQ(controller_->notify(message.get()), kResultOk);
  EXPECT_DOUBLE_EQ(controller_->getParamNormalized(0), 0.75);

  // Without the value nothing changes.
  auto partial = InterfacePtr<IMessage>::adopt(component_->AllocateMessage());
  partial->setMessageID(QvBridgeMessage::kHostParameterChange);
  QvMessageAttr::SetInt32(partial->getAttributes(), QvBridgeAttr::kHostIndex, 0);
  EXPECT_EQ(controller_->notify(partial.get()), kResultOk);
  EXPECT_DOUBLE_EQ(controller_->getParamNormalized(0), 0.75);

  auto preset = InterfacePtr<IMessage>::adopt(component_->AllocateMessage());
  preset->setMessageID(QvBridgeMessage::kPresetContentsChanged);
  EXPECT_EQ(controller_->notify(preset.get()), kResultOk);
  auto other = InterfacePtr<IMessage>::adopt(component_->AllocateMessage());
  other->setMessageID("Notify_Unknown");
  EXPECT_EQ(controller_->notify(other.get()), kResultFalse);
}

// The controller reads the state's own bytes (shown on real components
// beside it); what the component would answer is never asked for.
TEST_F(ControllerTest, TheComponentsStateIsReadFromItsBytesNotAskedOfTheComponent) {
  Connect();
  current[static_cast<int32_t>(kUnknownCoreId)] = 7.5f;
  current[0x1F000] = 1.0f;
  const size_t asked = component_->requests().size();
  const double drive = controller_->getParamNormalized(0);
  auto stream = InterfacePtr<Hosting::MemoryStream>::adopt(new Hosting::MemoryStream);
  handler_->clear();
  // Empty: a state too short to hold anything is accepted and left alone.
  ASSERT_EQ(controller_->setComponentState(stream.get()), kResultOk);
  EXPECT_EQ(controller_->getParamNormalized(0), drive);
  EXPECT_EQ(component_->requests().size(), asked);
  EXPECT_TRUE(handler_->calls().empty());
  EXPECT_EQ(controller_->setComponentState(nullptr), kInvalidArgument);
}

TEST_F(ControllerTest, AComponentStateBeforeConnectIsRefused) {
  auto stream = InterfacePtr<Hosting::MemoryStream>::adopt(new Hosting::MemoryStream);
  EXPECT_EQ(controller_->setComponentState(stream.get()), kResultFalse);
  EXPECT_TRUE(component_->requests().empty());
}

TEST_F(ControllerTest, MakesOnlyTheEditorViewAndTerminateDropsTheParameters) {
  Connect();
  IPlugView* view = controller_->createView("editor");
  ASSERT_NE(view, nullptr);
  view->release();
  EXPECT_EQ(controller_->createView("inspector"), nullptr);
  EXPECT_EQ(controller_->createView(nullptr), nullptr);
  EXPECT_EQ(controller_->terminate(), kResultOk);
  EXPECT_EQ(controller_->getParameterCount(), 0);
  ParamID id = 0;
  EXPECT_EQ(controller_->getMidiControllerAssignment(0, 0, 7, id), kResultFalse);
}

}  // namespace
}  // namespace bridge_test
