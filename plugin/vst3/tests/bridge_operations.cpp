/*
 * Builds the table of bridge operations that tests can run one by one. A row pairs what the bridge
 * should send (message id, blob attributes, integer attributes) with what the other side answers
 * (data and result), a call that performs the operation, and the value that call should return.
 * The helpers at the top make the blobs with the same writers the protocol uses, and the calls
 * check the decoded output themselves. Operations builds the table once and shares it.
 */
#include "plugin/vst3/tests/bridge_operations.h"

#include <gtest/gtest.h>

#include <cstring>

#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/shell/small_replies.h"

namespace bridge_test {

namespace {

namespace Attr = QvBridgeAttr;
namespace Msg = QvBridgeMessage;
using Bridge = QvVarnholtPluginProcessorBridgeVST;

// The wire form of a parameter value, used both for request attributes and for the answer to
// GetParameter.
Bytes ValueBytes(const TorsaCore_Param_Value& value) {
  Bytes bytes(kQvParamValueBytes);
  QvWriteParamValueBytes(value, bytes.data());
  return bytes;
}

// The terminator is part of the blob: "/p/a.vorn" gives 10 bytes, and an empty text gives one zero
// byte.
Bytes TextBytes(const char* text) {
  return Bytes(text, text + std::strlen(text) + 1);
}

// A fixed 4096-byte blob with zeros after the text. The copy is not bounded, so the text must be
// shorter than 4096 bytes, which also leaves it terminated.
Bytes Padded(const char* text) {
  Bytes bytes(4096, 0);
  std::memcpy(bytes.data(), text, std::strlen(text));
  return bytes;
}

// The writer gets only a pointer, so size has to be the byte constant that belongs to this record
// type; a smaller one would let it write past the vector.
template <class Record, void (*Write)(const Record&, uint8_t*)>
Bytes RecordBytes(const Record& record, uint32_t size) {
  Bytes bytes(size);
  Write(record, bytes.data());
  return bytes;
}

// Fields not set here stay zero through the value initialisation, so the record's bytes are the
// same on every call.
QvHostParamInfo SomeInfo() {
  QvHostParamInfo info{};
  std::snprintf(info.name, sizeof info.name, "Amp - Bass");
  info.hi = 10.0f;
  info.style = 0;
  info.paramId = 0x1003;
  return info;
}

QvPresetInfo SomePreset() {
  QvPresetInfo info{};
  info.category = 3;
  std::snprintf(info.name, sizeof info.name, "Edge");
  std::snprintf(info.path, sizeof info.path, "/p/Edge.vorn");
  return info;
}

// Gives ids 0x800, 0x801 and 0x802 the values 0, 5 and 10, so an entry read from the wrong place
// shows a different id and value.
QvParamGroupReply SomeGroup() {
  QvParamGroupReply reply{};
  reply.paramClass = 0;
  reply.group = 0x800;
  reply.count = 3;
  for (int32_t i = 0; i < 3; ++i) reply.entries[i] = {0x800 + i, QvParamInt(QvParamKind::kInt, i * 5)};
  return reply;
}

// Shared by the two group operations, which answer with the same record type.
Bytes GroupBytes() {
  return RecordBytes<QvParamGroupReply, QvWriteParamGroupReply>(SomeGroup(), kQvParamGroupReplyBytes);
}

// Looks at the last of the three entries, id 0x802 with value 2 * 5 = 10, because a wrong entry
// size shifts it furthest.
void ExpectGroup(const QvParamGroupEntry* entries, uint32_t count) {
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(entries[2].paramId, 0x802);
  EXPECT_EQ(entries[2].value.value.i, 10);
}

// The slots are complements at every index, for example 0x01 against 0xFE at index 1, so swapped
// or repeated slots cannot compare equal. The pattern starts over after 256 bytes.
QvIRInfo SomeIR() {
  QvIRInfo ir{};
  for (uint32_t i = 0; i < kQvIRSlotBytes; ++i) {
    ir.slots[0][i] = static_cast<uint8_t>(i);
    ir.slots[1][i] = static_cast<uint8_t>(~i);
  }
  return ir;
}

// The rows are filled by position, so their order has to follow the members of OperationCase.
// Within a row, the arguments in the call and the request attributes must describe the same
// values, as must the answer bytes and the expectations inside the call. Change one and its
// partner has to change too.
std::vector<OperationCase> MakeOperations() {
  std::vector<OperationCase> cases;
  // The count comes back in the answer's data, not in its result: the result is 0 and the call
  // still returns the 118 from the data.
  cases.push_back({"HostParamCount",
                   Msg::kHostParamCount,
                   false,
                   {},
                   {},
                   I32(118),
                   0,
                   [](Bridge& b) { return b.GetHostParamCount(); },
                   118});
  cases.push_back({"HostParamInfo",
                   Msg::kHostParamInfo,
                   false,
                   {{Attr::kHostIndex, I32(5)}},
                   {},
                   RecordBytes<QvHostParamInfo, QvWriteHostParamInfo>(SomeInfo(), kQvHostParamInfoBytes),
                   0,
                   [](Bridge& b) {
                     QvHostParamInfo info;
                     const int32_t r = b.GetHostParamInfo(5, &info);
                     // A negative code returns before the output is looked at. A test can
                     // therefore reuse the call with a failing answer and get the code back
                     // without extra mismatches from an output that was not filled. The other
                     // calls with outputs follow the same pattern.
                     if (r < 0) return r;
                     EXPECT_STREQ(info.name, "Amp - Bass");
                     EXPECT_EQ(info.paramId, 0x1003u);
                     EXPECT_EQ(info.hi, 10.0f);
                     return r;
                   },
                   0});
  cases.push_back(
      {"PluginToHostParam",
       Msg::kPluginToHostParam,
       false,
       {{Attr::kPluginParamId, I32(0x1003)}, {Attr::kPluginParamValue, ValueBytes(QvParamFloat(0.5f))}},
       {},
       RecordBytes<QvPluginToHostReply, QvWritePluginToHostReply>({7, 2.5f}, kQvPluginToHostReplyBytes),
       0,
       [](Bridge& b) {
         // The -9 starting values differ from the expected 7 and 2.5, so an output the bridge
         // leaves alone fails the checks.
         int32_t index = -9;
         float display = -9.0f;
         const int32_t r = b.PluginToHostParam(0x1003, QvParamFloat(0.5f), &index, &display);
         if (r < 0) return r;
         EXPECT_EQ(index, 7);
         EXPECT_EQ(display, 2.5f);
         return r;
       },
       0});
  // The reverse of the row before: index 7 and 2.5 now go out, and id 0x1003 comes back with a
  // value. The value's kind is checked as well as its number, since it has to survive the trip
  // too.
  cases.push_back({"HostToPluginParam",
                   Msg::kHostToPluginParam,
                   true,
                   {{Attr::kHostIndex, I32(7)}, {Attr::kHostParamValue, F32(2.5f)}},
                   {},
                   RecordBytes<QvHostToPluginReply, QvWriteHostToPluginReply>(
                       {0x1003, QvParamInt(QvParamKind::kInt, 3)}, kQvHostToPluginReplyBytes),
                   0,
                   [](Bridge& b) {
                     int32_t id = -9;
                     TorsaCore_Param_Value value{};
                     const int32_t r = b.HostToPluginParam(7, 2.5f, &id, &value);
                     if (r < 0) return r;
                     EXPECT_EQ(id, 0x1003);
                     EXPECT_EQ(value.type, QvParamKind::kInt);
                     EXPECT_EQ(value.value.i, 3);
                     return r;
                   },
                   0});
  // A positive result of the processing core is success and passes through.
  cases.push_back({"LoadPreset",
                   Msg::kLoadPreset,
                   false,
                   {{Attr::kPath, TextBytes("/p/a.vorn")}},
                   {},
                   {},
                   2,
                   [](Bridge& b) { return b.LoadPreset("/p/a.vorn"); },
                   2});
  // The category is the one attribute in this table sent as an integer instead of a blob, hence
  // the separate list. The empty name is still sent, as its single terminator byte.
  cases.push_back({"SavePreset",
                   Msg::kSavePreset,
                   false,
                   {{Attr::kPath, TextBytes("/p/b.vorn")}, {Attr::kName, TextBytes("")}},
                   {{Attr::kCategory, 4}},
                   {},
                   0,
                   [](Bridge& b) { return b.SavePreset("/p/b.vorn", "", 4); },
                   0});
  cases.push_back({"PresetInfo",
                   Msg::kPresetInfo,
                   false,
                   {},
                   {},
                   RecordBytes<QvPresetInfo, QvWritePresetInfo>(SomePreset(), kQvPresetInfoBytes),
                   0,
                   [](Bridge& b) {
                     QvPresetInfo info;
                     const int32_t r = b.GetPresetInfo(&info);
                     if (r < 0) return r;
                     EXPECT_EQ(info.category, 3);
                     EXPECT_STREQ(info.path, "/p/Edge.vorn");
                     return r;
                   },
                   0});
  // Both IR paths travel as 4096-byte zero-padded blobs, unlike the preset paths above, which are
  // as long as their text and its terminator.
  cases.push_back({"LoadIRFile",
                   Msg::kLoadIRFile,
                   false,
                   {{Attr::kIRChannel, I32(1)},
                    {Attr::kRelIRPath, Padded("cab/x.wav")},
                    {Attr::kUserIRFolder, Padded("/home/u/IR")}},
                   {},
                   {},
                   0,
                   [](Bridge& b) { return b.LoadIRFile(1, "cab/x.wav", "/home/u/IR"); },
                   0});
  cases.push_back({"IRInfo",
                   Msg::kIRInfo,
                   false,
                   {},
                   {},
                   RecordBytes<QvIRInfo, QvWriteIRInfo>(SomeIR(), kQvIRInfoBytes),
                   0,
                   [](Bridge& b) {
                     QvIRInfo ir;
                     const int32_t r = b.GetIRInfo(&ir);
                     if (r < 0) return r;
                     const QvIRInfo want = SomeIR();
                     // The expected record is built afresh and compared whole, so a difference in
                     // either slot fails.
                     EXPECT_EQ(std::memcmp(&ir, &want, sizeof ir), 0);
                     return r;
                   },
                   0});
  // Two bytes far apart are set: byte 0 drives IsRendering, and byte 139 shows that the later part
  // of the block arrives as well.
  QvRealTimeStatus rendering{};
  rendering.bytes[0] = 1;
  rendering.bytes[139] = 0x5A;
  cases.push_back({"RealTimeStatus",
                   Msg::kRealTimeStatus,
                   true,
                   {},
                   {},
                   RecordBytes<QvRealTimeStatus, QvWriteRealTimeStatus>(rendering, kQvRealTimeStatusBytes),
                   0,
                   [](Bridge& b) {
                     QvRealTimeStatus status;
                     const int32_t r = b.GetRealTimeStatus(&status);
                     if (r < 0) return r;
                     EXPECT_TRUE(status.IsRendering());
                     EXPECT_EQ(status.bytes[139], 0x5A);
                     return r;
                   },
                   0});
  // The version and the build text are set and both are checked; the remaining fields stay zero.
  QvPluginVersionInfo version{};
  version.moduleVersion = 0x01000000;
  std::snprintf(version.engineBuild, sizeof version.engineBuild, "e1");
  cases.push_back(
      {"PluginVersionInfo",
       Msg::kPluginVersionInfo,
       false,
       {},
       {},
       RecordBytes<QvPluginVersionInfo, QvWritePluginVersionInfo>(version, kQvPluginVersionInfoBytes),
       0,
       [](Bridge& b) {
         QvPluginVersionInfo info;
         const int32_t r = b.GetPluginVersionInfo(&info);
         if (r < 0) return r;
         EXPECT_EQ(info.moduleVersion, 0x01000000u);
         EXPECT_STREQ(info.engineBuild, "e1");
         return r;
       },
       0});
  // The id also arrives as four data bytes, but it is handed out through the pointer, so the call
  // returns the result, 0, and not 15.
  cases.push_back({"HostId",
                   Msg::kHostId,
                   true,
                   {},
                   {},
                   I32(15),
                   0,
                   [](Bridge& b) {
                     int32_t id = -9;
                     const int32_t r = b.GetHostId(&id);
                     if (r < 0) return r;
                     EXPECT_EQ(id, 15);
                     return r;
                   },
                   0});
  // The answer is the fixed-size version field with its text written into it. The row takes a copy
  // of the vector.
  Bytes hostVersion(kQvHostVersionBytes);
  QvWriteHostVersion("1.00.0", hostVersion.data());
  cases.push_back({"HostVersion",
                   Msg::kHostVersion,
                   false,
                   {},
                   {},
                   hostVersion,
                   0,
                   [](Bridge& b) {
                     // The text comes back through a QvString, so it is compared by its C string.
                     QvString text;
                     const int32_t r = b.GetHostVersion(text);
                     if (r < 0) return r;
                     EXPECT_STREQ(text.CStr(), "1.00.0");
                     return r;
                   },
                   0});
  // Three attributes carry the id, the value in its kind-and-value form, and the gesture as a
  // four-byte integer. There is no answer data, so success rests on the result alone.
  cases.push_back({"SetParameter",
                   Msg::kSetParameter,
                   true,
                   {{Attr::kPluginParamId, I32(0x1003)},
                    {Attr::kPluginParamValue, ValueBytes(QvParamInt(QvParamKind::kInt, 3))},
                    {Attr::kGesture, I32(2)}},
                   {},
                   {},
                   0,
                   [](Bridge& b) {
                     const TorsaCore_Param_Value value = QvParamInt(QvParamKind::kInt, 3);
                     return b.SetParameter(0x1003, &value, 2);
                   },
                   0});
  cases.push_back({"GetParameter",
                   Msg::kGetParameter,
                   false,
                   {{Attr::kPluginParamId, I32(0x1003)}},
                   {},
                   ValueBytes(QvParamFloat(0.25f)),
                   0,
                   [](Bridge& b) {
                     // Left uninitialised on purpose of the check order: the fields are read only
                     // after a non-negative return, and the kind is compared before the float
                     // member is used.
                     TorsaCore_Param_Value value;
                     const int32_t r = b.GetParameter(0x1003, &value);
                     if (r < 0) return r;
                     EXPECT_EQ(value.type, QvParamKind::kFloat);
                     EXPECT_EQ(value.value.f, 0.25f);
                     return r;
                   },
                   0});
  cases.push_back({"GetParametersForGroup",
                   Msg::kGetParametersForGroup,
                   false,
                   {{Attr::kPluginParamClass, I32(0)}, {Attr::kPluginParamGroup, I32(0x800)}},
                   {},
                   GroupBytes(),
                   0,
                   [](Bridge& b) {
                     QvParamGroupEntry entries[64];
                     // The count goes in as the room in entries, 64, and comes back as the number
                     // of entries delivered, 3.
                     uint32_t count = 64;
                     const int32_t r = b.GetParametersForGroup(0, 0x800, entries, &count);
                     if (r < 0) return r;
                     ExpectGroup(entries, count);
                     return r;
                   },
                   0});
  // Request attributes and answer match the previous row; the message id is what tells the two
  // operations apart, so mixing them up shows in the recorded request.
  cases.push_back({"MIDIAssignsForGroup",
                   Msg::kMIDIAssignsForGroup,
                   false,
                   {{Attr::kPluginParamClass, I32(0)}, {Attr::kPluginParamGroup, I32(0x800)}},
                   {},
                   GroupBytes(),
                   0,
                   [](Bridge& b) {
                     QvParamGroupEntry entries[64];
                     uint32_t count = 64;
                     const int32_t r = b.GetMIDIAssignsForGroup(0, 0x800, entries, &count);
                     if (r < 0) return r;
                     ExpectGroup(entries, count);
                     return r;
                   },
                   0});
  // The controller number is a single byte in the answer, not a four-byte integer.
  cases.push_back({"GetMIDIAssign",
                   Msg::kGetMIDIAssign,
                   false,
                   {{Attr::kPluginParamId, I32(0x1003)}},
                   {},
                   Bytes{7},
                   0,
                   [](Bridge& b) {
                     // 99 is not the expected 7, so an unwritten output is noticed.
                     uint8_t cc = 99;
                     const int32_t r = b.GetMIDIAssign(0x1003, &cc);
                     if (r < 0) return r;
                     EXPECT_EQ(cc, 7);
                     return r;
                   },
                   0});
  // Here too the controller is one byte, while the parameter id next to it takes four.
  cases.push_back({"SetMIDIAssign",
                   Msg::kSetMIDIAssign,
                   true,
                   {{Attr::kPluginParamId, I32(0x1003)}, {Attr::kMidiCC, Bytes{7}}},
                   {},
                   {},
                   0,
                   [](Bridge& b) { return b.SetMIDIAssign(0x1003, 7); },
                   0});
  // One notification is four 32-bit integers, 16 bytes, the same item size the notifications
  // record uses.
  Bytes note(16);
  QvWriteNotification({1, 2, 3, 4}, note.data());
  cases.push_back({"BroadcastExternalNotification",
                   Msg::kBroadcastExternalNotification,
                   false,
                   {{Attr::kExternalNotification, note}},
                   {},
                   {},
                   0,
                   [](Bridge& b) {
                     const EXTERNAL_PLUGIN_NOTIFY n{1, 2, 3, 4};
                     return b.BroadcastExternalNotification(&n);
                   },
                   0});
  // Item 0 stays zero and item 1 carries the values, so a reader that returned the first item
  // twice would fail. The fourth field of item 1 is 6.
  QvExternalNotifications notes{};
  notes.count = 2;
  notes.items[1] = {9, 8, 7, 6};
  cases.push_back({"ExternalNotifications",
                   Msg::kExternalNotifications,
                   true,
                   {},
                   {},
                   RecordBytes<QvExternalNotifications, QvWriteExternalNotifications>(
                       notes, kQvExternalNotificationsBytes),
                   0,
                   [](Bridge& b) {
                     QvExternalNotifications got;
                     const int32_t r = b.GetExternalNotifications(&got);
                     if (r < 0) return r;
                     EXPECT_EQ(got.count, 2u);
                     EXPECT_EQ(got.items[1].intParam3, 6);
                     return r;
                   },
                   0});
  return cases;
}

}  // namespace

// The table is built on the first call and kept until the program ends, so references to its rows
// stay valid. The expectations inside the calls run when a test invokes them, not while the table
// is being built.
const std::vector<OperationCase>& Operations() {
  static const std::vector<OperationCase> cases = MakeOperations();
  return cases;
}

}  // namespace bridge_test
