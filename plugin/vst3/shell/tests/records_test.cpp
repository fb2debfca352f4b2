/*
 * Pins the byte layout of the records the plugin shell exchanges and the sizes their readers
 * accept. The layout tests fill a record, pass it to its QvWrite function and look at literal byte
 * offsets with the QvLe getters, so a moved field fails here even if writer and reader still agree
 * with each other. Several then read the bytes back to check the return path. RecordReaderSize
 * runs one size check over a table of readers, which two small adapters bring to a common
 * signature.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "plugin/vst3/shell/external_notifications.h"
#include "plugin/vst3/shell/host_param_info.h"
#include "plugin/vst3/shell/le_fields.h"
#include "plugin/vst3/shell/param_group_reply.h"
#include "plugin/vst3/shell/param_value_bytes.h"
#include "plugin/vst3/shell/preset_records.h"
#include "plugin/vst3/shell/small_replies.h"
#include "plugin/vst3/shell/status_records.h"

namespace {

TEST(HostParamInfoRecord, FieldsSitAtTheirOffsets) {
  QvHostParamInfo info{};
  std::snprintf(info.name, sizeof info.name, "Drive");
  std::snprintf(info.unit, sizeof info.unit, "dB");
  info.lo = -6.0f;
  info.hi = 6.0f;
  info.defaultValue = 1.5f;
  info.style = 2;
  info.paramId = 0x20007;
  std::snprintf(info.options, sizeof info.options, "A\nB");
  info.formatter = 0xDEADBEEFCAFEF00Dull;
  // The buffer starts as 0xEE, not zero, so a byte the writer skips shows up in the zero checks
  // below.
  std::vector<uint8_t> bytes(kQvHostParamInfoBytes, 0xEE);
  QvWriteHostParamInfo(info, bytes.data());

  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[0])), "Drive");
  EXPECT_EQ(bytes[5], 0);
  // The name field is bytes 0 to 255; its last byte is zero although "Drive" ends at byte 4.
  EXPECT_EQ(bytes[255], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[256])), "dB");
  // The unit fills bytes 256 to 511, and five four-byte fields follow at 512, 516, 520, 524 and
  // 528.
  EXPECT_EQ(QvLe::GetF32(&bytes[512]), -6.0f);
  EXPECT_EQ(QvLe::GetF32(&bytes[516]), 6.0f);
  EXPECT_EQ(QvLe::GetF32(&bytes[520]), 1.5f);
  EXPECT_EQ(QvLe::GetI32(&bytes[524]), 2);
  EXPECT_EQ(QvLe::GetU32(&bytes[528]), 0x20007u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[532])), "A\nB");
  // The options run from 532 for 512 bytes, so 1043 is their last byte.
  EXPECT_EQ(bytes[1043], 0);
  // Four zero bytes bring the 64-bit formatter to 1048, a multiple of 8.
  EXPECT_EQ(QvLe::GetU32(&bytes[1044]), 0u);
  EXPECT_EQ(QvLe::GetU64(&bytes[1048]), 0xDEADBEEFCAFEF00Dull);

  QvHostParamInfo back{};
  ASSERT_TRUE(QvReadHostParamInfo(bytes.data(), kQvHostParamInfoBytes, &back));
  EXPECT_STREQ(back.name, "Drive");
  EXPECT_STREQ(back.options, "A\nB");
  EXPECT_EQ(back.style, 2);
  EXPECT_EQ(back.paramId, 0x20007u);
  EXPECT_EQ(back.formatter, 0xDEADBEEFCAFEF00Dull);
}

// A name of 256 bytes or more never reaches the unit: it is cut to 255 and
// terminated, and a reader of unterminated fields stays inside them.
TEST(HostParamInfoRecord, OverlongTextsAreCutInsideTheirFields) {
  QvHostParamInfo info{};
  std::memset(info.name, 'n', sizeof info.name);  // no terminator at all
  std::snprintf(info.unit, sizeof info.unit, "u");
  std::vector<uint8_t> bytes(kQvHostParamInfoBytes);
  QvWriteHostParamInfo(info, bytes.data());
  // The cut keeps 255 letters, at 0 to 254, and byte 256 still holds the unit's first letter, so
  // the long name did not spill over.
  EXPECT_EQ(bytes[254], 'n');
  EXPECT_EQ(bytes[255], 0);
  EXPECT_EQ(bytes[256], 'u');

  // 512 bytes cover both 256-byte text fields exactly. The reader has to end each text itself, or
  // the strlen calls below would run on.
  std::memset(bytes.data(), 'x', 512);  // name and unit without NULs
  QvHostParamInfo back{};
  ASSERT_TRUE(QvReadHostParamInfo(bytes.data(), kQvHostParamInfoBytes, &back));
  EXPECT_EQ(std::strlen(back.name), 255u);
  EXPECT_EQ(std::strlen(back.unit), 255u);
}

TEST(ParamValueBytes, EachKindKeepsItsValue) {
  uint8_t bytes[kQvParamValueBytes];
  TorsaCore_Param_Value flag = QvParamInt(QvParamKind::kBool, 0);
  flag.value.bytes[0] = 1;
  flag.value.bytes[1] = 0x77;  // not part of a bool: must not travel
  QvWriteParamValueBytes(flag, bytes);
  // The first four bytes hold the kind and the next four the value; a bool's kind is 1.
  EXPECT_EQ(QvLe::GetI32(bytes), 1);
  // Had the stray second byte travelled too, this would read 0x7701 instead of 1.
  EXPECT_EQ(QvLe::GetU32(bytes + 4), 1u);
  TorsaCore_Param_Value back = QvReadParamValueBytes(bytes);
  EXPECT_EQ(back.type, QvParamKind::kBool);
  EXPECT_EQ(back.value.b, 1);

  QvWriteParamValueBytes(QvParamFloat(-0.25f), bytes);
  // -0.25 is -1 x 2^-2: sign bit set, exponent 127 - 2 = 125 and a zero fraction, which gives
  // 0xBE800000.
  EXPECT_EQ(QvLe::GetU32(bytes + 4), 0xBE800000u);
  EXPECT_EQ(QvReadParamValueBytes(bytes).value.f, -0.25f);

  // -70000 does not fit in 16 bits, so both a narrowed value and a lost sign would show.
  QvWriteParamValueBytes(QvParamInt(QvParamKind::kInt, -70000), bytes);
  EXPECT_EQ(QvReadParamValueBytes(bytes).value.i, -70000);

  // The MIDI form's "no controller": kind 0 holding 255.
  QvWriteParamValueBytes(QvParamInt(QvParamKind::kNone, 255), bytes);
  back = QvReadParamValueBytes(bytes);
  EXPECT_EQ(back.type, QvParamKind::kNone);
  EXPECT_EQ(back.value.i, 255);
}

TEST(ParamGroupReplyRecord, EntriesBeyondTheCountAreZeroAndOverfullCountsRefused) {
  QvParamGroupReply reply{};
  reply.paramClass = 1;
  reply.group = 0x300;
  reply.count = 2;
  reply.entries[0] = {0x300, QvParamFloat(2.0f)};
  reply.entries[1] = {0x301, QvParamInt(QvParamKind::kInt, 4)};
  reply.entries[2] = {0x302, QvParamInt(QvParamKind::kInt, 99)};  // beyond the count
  std::vector<uint8_t> bytes(kQvParamGroupReplyBytes, 0xEE);
  QvWriteParamGroupReply(reply, bytes.data());
  EXPECT_EQ(QvLe::GetU32(&bytes[8]), 2u);
  // The header takes 12 bytes (class, group, count) and an entry 12 more (a four-byte id, then the
  // eight value bytes), so entry 1 starts at 24.
  EXPECT_EQ(QvLe::GetI32(&bytes[12 + 12]), 0x301);
  // Two entries end at 12 + 2 * 12 = 36. From there on neither the 0xEE fill nor the 99 left in
  // entry 2 may appear.
  for (size_t i = 12 + 2 * 12; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;

  QvParamGroupReply back{};
  ASSERT_TRUE(QvReadParamGroupReply(bytes.data(), kQvParamGroupReplyBytes, &back));
  EXPECT_EQ(back.count, 2u);
  EXPECT_EQ(back.entries[0].value.value.f, 2.0f);
  EXPECT_EQ(back.entries[1].value.value.i, 4);

  // Only the count is changed. The blob keeps its right size, so the refusal comes from the count
  // of 65 alone.
  QvLe::PutU32(&bytes[8], 65);
  // 7 is neither the old count nor the refused one, so a reader that stored a count before
  // checking it would be caught.
  back.count = 7;
  EXPECT_FALSE(QvReadParamGroupReply(bytes.data(), kQvParamGroupReplyBytes, &back));
  EXPECT_EQ(back.count, 7u);  // untouched
}

TEST(ExternalNotificationsRecord, CountAndItemsRoundTripAndNineAreRefused) {
  QvExternalNotifications notes{};
  notes.count = 8;
  // The four fields of an item differ from one another, so swapped fields are noticed; item 7 is
  // {7, 8, 9, -7}.
  for (int32_t i = 0; i < 8; ++i) notes.items[i] = {i, i + 1, i + 2, -i};
  std::vector<uint8_t> bytes(kQvExternalNotificationsBytes);
  QvWriteExternalNotifications(notes, bytes.data());
  // Four bytes of count, seven items of 16 bytes and three integers put the last field of item 7
  // at 4 + 112 + 12 = 128.
  EXPECT_EQ(QvLe::GetI32(&bytes[4 + 16 * 7 + 12]), -7);
  QvExternalNotifications back{};
  ASSERT_TRUE(QvReadExternalNotifications(bytes.data(), kQvExternalNotificationsBytes, &back));
  EXPECT_EQ(back.count, 8u);
  EXPECT_EQ(back.items[7].intParam1, 8);
  QvLe::PutU32(&bytes[0], 9);
  EXPECT_FALSE(QvReadExternalNotifications(bytes.data(), kQvExternalNotificationsBytes, &back));
}

TEST(PresetRecords, PresetInfoFieldsAndIRSlotsStayInPlace) {
  QvPresetInfo info{};
  info.imageFields[0] = 64000;
  info.imageFields[1] = 1;
  info.imageFields[2] = 0;
  info.category = 12;
  std::snprintf(info.name, sizeof info.name, "Lead");
  std::snprintf(info.path, sizeof info.path, "/p/Lead.vorn");
  std::vector<uint8_t> bytes(kQvPresetInfoBytes);
  QvWritePresetInfo(info, bytes.data());
  EXPECT_EQ(QvLe::GetI32(&bytes[0]), 64000);
  // Three image integers fill bytes 0 to 11, the category follows at 12, the name at 16 and the
  // path at 144.
  EXPECT_EQ(QvLe::GetI32(&bytes[12]), 12);
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[16]), "Lead");
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[144]), "/p/Lead.vorn");
  QvPresetInfo back{};
  ASSERT_TRUE(QvReadPresetInfo(bytes.data(), kQvPresetInfoBytes, &back));
  EXPECT_STREQ(back.path, "/p/Lead.vorn");

  QvIRInfo ir{};
  // Marking the first byte of slot 0 and the last byte of slot 1 shows that the slots reach both
  // ends of the record.
  ir.slots[0][0] = 1;
  ir.slots[1][kQvIRSlotBytes - 1] = 2;
  std::vector<uint8_t> irBytes(kQvIRInfoBytes);
  QvWriteIRInfo(ir, irBytes.data());
  EXPECT_EQ(irBytes[0], 1);
  EXPECT_EQ(irBytes[kQvIRInfoBytes - 1], 2);
}

TEST(StatusRecords, VersionInfoKeepsItsZeroGap) {
  QvPluginVersionInfo info{};
  info.moduleVersion = 0x01000000;
  info.engineResult = 0;
  std::vector<uint8_t> bytes(kQvPluginVersionInfoBytes, 0xEE);
  QvWritePluginVersionInfo(info, bytes.data());
  // The version fills bytes 0 to 3. The 32 bytes after it must be written as zeros, not left at
  // 0xEE.
  for (int i = 4; i < 36; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[40], 0);  // empty build text

  QvRealTimeStatus status{};
  status.bytes[0] = 1;
  EXPECT_TRUE(status.IsRendering());
}

// Every reader refuses a blob of any size but its record's, so a short or
// long reply can never be read past its end or half taken.
struct SizeCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
  // and digits.
  const char* name;
  uint32_t size;
  std::function<bool(const uint8_t*, uint32_t)> read;
};

// Holds no state of its own; GetParam hands the test its table row.
class RecordReaderSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RecordReaderSize, RefusesEveryOtherSize) {
  const SizeCase& c = GetParam();
  // One byte more than the record, so the call with size + 1 still describes memory that exists.
  // An all-zero blob has to be a valid record for the readers in the table, since the first check
  // expects success.
  std::vector<uint8_t> bytes(c.size + 1, 0);
  EXPECT_TRUE(c.read(bytes.data(), c.size));
  EXPECT_FALSE(c.read(bytes.data(), c.size - 1));
  EXPECT_FALSE(c.read(bytes.data(), c.size + 1));
  EXPECT_FALSE(c.read(nullptr, c.size));
}

// Turns a typed reader into the signature SizeCase stores. The reader is a template argument, so
// each instantiation is a plain function, and the record it fills is dropped because only the
// verdict counts.
template <class Record, bool (*Read)(const uint8_t*, uint32_t, Record*)>
bool ReadInto(const uint8_t* in, uint32_t size) {
  Record record{};
  return Read(in, size, &record);
}

// The version reader fills a char array instead of a record struct, so ReadInto does not fit it.
bool ReadVersionText(const uint8_t* in, uint32_t size) {
  char text[kQvHostVersionBytes];
  return QvReadHostVersion(in, size, text);
}

// A new reader gets its size checks by adding a row here with its byte constant.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordReaderSize,
    ::testing::Values(
        SizeCase{"HostParamInfo", kQvHostParamInfoBytes, ReadInto<QvHostParamInfo, QvReadHostParamInfo>},
        SizeCase{"PresetInfo", kQvPresetInfoBytes, ReadInto<QvPresetInfo, QvReadPresetInfo>},
        SizeCase{"IRInfo", kQvIRInfoBytes, ReadInto<QvIRInfo, QvReadIRInfo>},
        SizeCase{"RealTimeStatus", kQvRealTimeStatusBytes, ReadInto<QvRealTimeStatus, QvReadRealTimeStatus>},
        SizeCase{"PluginVersionInfo", kQvPluginVersionInfoBytes,
                 ReadInto<QvPluginVersionInfo, QvReadPluginVersionInfo>},
        SizeCase{"ParamGroupReply", kQvParamGroupReplyBytes,
                 ReadInto<QvParamGroupReply, QvReadParamGroupReply>},
        SizeCase{"ExternalNotifications", kQvExternalNotificationsBytes,
                 ReadInto<QvExternalNotifications, QvReadExternalNotifications>},
        SizeCase{"HostToPlugin", kQvHostToPluginReplyBytes,
                 ReadInto<QvHostToPluginReply, QvReadHostToPluginReply>},
        SizeCase{"PluginToHost", kQvPluginToHostReplyBytes,
                 ReadInto<QvPluginToHostReply, QvReadPluginToHostReply>},
        SizeCase{"HostVersion", kQvHostVersionBytes, ReadVersionText}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST(SmallReplies, HostVersionIsCutToFifteenBytes) {
  uint8_t bytes[kQvHostVersionBytes];
  // The text has 18 characters; 15 are kept, up to 'e', and the terminator follows them.
  QvWriteHostVersion("0123456789abcdefgh", bytes);
  char text[kQvHostVersionBytes];
  ASSERT_TRUE(QvReadHostVersion(bytes, sizeof bytes, text));
  EXPECT_STREQ(text, "0123456789abcde");
}

}  // namespace
