/*
 * Spells out the control rows as constant arrays and hands them out as views of pointer and count.
 * The four-character ids are packed into words, and both channel strips come from one row pattern
 * filled with each channel's ids. The count is taken from the array's type, so a row added to an
 * array is counted without further change. The views point at static storage and own nothing.
 */
#include "ui/tables/k47_fixed_tables.h"

#include <array>

namespace {

// A widget id from its four characters, first character highest.
constexpr uint32_t Id(const char (&s)[5]) {
  // The casts through uint8_t keep a negative char from spreading its sign over the higher bytes.
  // "ML01" becomes 0x4D4C3031.
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
         uint32_t(uint8_t(s[3]));
}

// A missing value field is the word 'xxxx', whereas a missing second widget is 0: the two need
// different tests.
constexpr uint32_t kNone = Id("xxxx");
constexpr uint32_t kNoLearn = Id("MLXX");

// Sets the second widget to 0 for the whole file. The values are positional and must follow the
// member order of K47ControlRow.
constexpr K47ControlRow Row(uint32_t param, const char (&control)[5], uint32_t field, uint32_t flags,
                            uint32_t display, uint32_t learn) {
  return {param, Id(control), field, flags, 0, display, learn};
}

const K47ControlRow kToolbar[] = {
    Row(0x100, "cpbp", kNone, 0, 0, Id("ML01")),       Row(0x101, "cpin", Id("invl"), 0, 23, Id("ML02")),
    Row(0x102, "cptr", kNone, 0, 0, Id("ML03")),       Row(0x000, "ngbt", kNone, 0, 0, Id("ML04")),
    Row(0x202, "sens", Id("selb"), 0, 12, Id("ML05")), Row(0x001, "thsl", Id("thlb"), 0, 1, Id("ML06")),
    Row(0x002, "dcsl", Id("dclb"), 0, 9, Id("ML07")),  Row(0x003, "acut", Id("aclb"), 0, 8, Id("ML08")),
};

const K47ControlRow kIoBar[] = {
    Row(0x200, "ipkb", Id("ipeb"), 0, 7, Id("ML01")),
    Row(0x201, "opkb", Id("opeb"), 0, 7, Id("ML02")),
};

// Channel 1's ids, then channel 2's; the rows are the same otherwise.
struct ChannelIds {
  // All nine share one type and are initialised by position, so a swapped pair would still compile
  // and bind the wrong parameter.
  uint32_t source, filter, polarity, pan, volume, mute, solo, angle, irField;
};
// The second strip is no fixed offset from the first: source moves by 0x100, polarity by 5 (0x804
// to 0x809).
constexpr ChannelIds kChannels[2] = {{0x400, 0x601, 0x804, 0x800, 0x801, 0x802, 0x803, 0x404, Id("PIR1")},
                                     {0x500, 0x701, 0x809, 0x805, 0x806, 0x807, 0x808, 0x504, Id("PIR2")}};

// The last row binds no parameter; only its value field, PIR1 or PIR2, tells the strips apart
// there.
constexpr std::array<K47ControlRow, 9> ChannelRows(const ChannelIds& c) {
  return {Row(c.source, "MODT", kNone, 0, 0, kNoLearn),
          Row(c.filter, "HPFB", Id("PFIL"), 3, 20, Id("ML02")),
          Row(c.polarity, "PHAS", Id("PPHA"), 3, 27, Id("ML06")),
          Row(c.pan, "PAN_", Id("PPAN"), 1, 15, Id("ML01")),
          Row(c.volume, "LEVL", Id("PLVL"), 1, 3, Id("ML05")),
          Row(c.mute, "MUTE", kNone, 0, 20, Id("ML04")),
          Row(c.solo, "SOLO", kNone, 0, 20, Id("ML03")),
          Row(c.angle, "ANGL", kNone, 0, 0, kNoLearn),
          Row(kK47NoParameter, "IRSL", c.irField, 15, 0, kNoLearn)};
}

constexpr std::array<K47ControlRow, 9> kChannelRows[2] = {ChannelRows(kChannels[0]),
                                                          ChannelRows(kChannels[1])};

// PAN_ and LEVL keep the strips' learn slots, but MUTE and SOLO do not: ML03 and ML02 here, ML04
// and ML03 there.
const K47ControlRow kRoom[] = {
    Row(0x901, "DAMP", Id("PDAM"), 3, 31, Id("ML06")), Row(0x902, "LCUT", Id("PLCT"), 3, 20, Id("ML07")),
    Row(0x900, "RMTG", Id("ROOM"), 2, 32, kNoLearn),   Row(0x80A, "PAN_", Id("PPAN"), 1, 15, Id("ML01")),
    Row(0x80B, "LEVL", Id("PLVL"), 1, 3, Id("ML05")),  Row(0x80C, "MUTE", kNone, 0, 20, Id("ML03")),
    Row(0x80D, "SOLO", kNone, 0, 20, Id("ML02")),
};

// The learn slots skip ML03 and ML10, where the two shelf rows are not learnable, so a slot cannot
// be worked out from the row's position.
const K47ControlRow kEq[] = {
    Row(0xA00, "BYPS", kNone, 0, 20, Id("ML13")),     Row(0xA03, "hifq", Id("PHIF"), 1, 8, Id("ML01")),
    Row(0xA04, "hign", Id("PHIG"), 1, 1, Id("ML02")), Row(0xA02, "hshf", kNone, 0, 20, kNoLearn),
    Row(0xA05, "hmfq", Id("PHMF"), 1, 8, Id("ML04")), Row(0xA06, "hmgn", Id("PHMG"), 1, 1, Id("ML05")),
    Row(0xA07, "lmfq", Id("PLMF"), 1, 8, Id("ML06")), Row(0xA08, "lmgn", Id("PLMG"), 1, 1, Id("ML07")),
    Row(0xA09, "lofq", Id("PLOF"), 1, 8, Id("ML08")), Row(0xA0A, "logn", Id("PLOG"), 1, 1, Id("ML09")),
    Row(0xA0B, "lshf", kNone, 0, 20, kNoLearn),       Row(0xA0C, "lopf", Id("PLPF"), 1, 8, Id("ML11")),
    Row(0xA0D, "hipf", Id("PHPF"), 1, 8, Id("ML12")),
};

const K47ControlRow kMaster[] = {Row(0x80E, "LEVL", Id("PLVL"), 1, 3, Id("ML01"))};

template <size_t N>
K47FixedTable Table(const K47ControlRow (&rows)[N]) {
  return {rows, N};
}

template <size_t N>
K47FixedTable Table(const std::array<K47ControlRow, N>& rows) {
  return {rows.data(), N};
}

}  // namespace

K47FixedTable K47ToolbarRows() {
  return Table(kToolbar);
}
K47FixedTable K47IoBarRows() {
  return Table(kIoBar);
}
K47FixedTable K47MixerChannelRows(int channel) {
  // Any channel but 1 gets the first strip, so 2 or -1 does not index past the array.
  return Table(kChannelRows[channel == 1 ? 1 : 0]);
}
K47FixedTable K47RoomRows() {
  return Table(kRoom);
}
K47FixedTable K47EqRows() {
  return Table(kEq);
}
K47FixedTable K47MasterRows() {
  return Table(kMaster);
}
