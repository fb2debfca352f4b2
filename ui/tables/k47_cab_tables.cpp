/*
 * Holds the cabinet and microphone rows as constant data and searches them from the top by their
 * key field. Cabinet rows stand in the order of their values, but microphone rows do not follow
 * their model ids, so the look-ups compare keys instead of indexing. The name look-up goes through
 * the record look-up and turns its null into a fixed text.
 */
#include "ui/tables/k47_cab_tables.h"

namespace {

// Packs 'C', 'M' and two decimal digits into one word, first character highest: 11 gives 'CM11'.
// It holds for 0 to 99 only.
constexpr uint32_t Marker(int n) {
  return uint32_t('C') << 24 | uint32_t('M') << 16 | uint32_t('0' + n / 10) << 8 | uint32_t('0' + n % 10);
}

}  // namespace

const K47CabRecord kK47CabTable[kK47CabCount] = {
    {0, "Hollow 4x12", 609, 610, 646, Marker(0), 0.23f},
    {1, "Quartz 2x12", 607, 608, 647, Marker(1), 0.23f},
    {2, "Birch 4x12", 605, 606, 643, Marker(2), 0.23f},
    {3, "Oakline 2x12", 603, 604, 650, Marker(3), 0.32f},
    {4, "Copper 2x12", 601, 602, 649, Marker(4), 0.32f},
    {5, "Basalt 4x12", 619, 620, 651, Marker(5), 0.39f},
    {6, "Cedar 2x12", 621, 622, 644, Marker(6), 0.23f},
    {7, "Slate 2x12", 615, 616, 654, Marker(7), 0.23f},
    {8, "Greywall 4x12", 613, 614, 648, Marker(8), 0.23f},
    {9, "Fenmoor 4x12", 623, 624, 655, Marker(9), 0.23f},
    {10, "Marble 4x12", 617, 618, 656, Marker(10), 0.39f},
    {11, "Tinder 2x12", 611, 612, 653, Marker(11), 0.23f},
};

// Our own names for the cabinet package's ten microphone voicings.
const K47MicRecord kK47MicTable[kK47MicCount] = {
    {6, "Condenser Omni", 642, 641, 12, 13, {75, 104}, {40, 104}, {110, 104}},
    {7, "Ribbon", 642, 641, 14, 15, {75, 103}, {50, 103}, {100, 103}},
    {8, "Ribbon Active", 642, 641, 16, 17, {75, 72}, {40, 72}, {110, 72}},
    {5, "Condenser Small", 642, 641, 10, 11, {75, 85}, {50, 85}, {100, 85}},
    {4, "Condenser Large", 642, 641, 8, 9, {75, 95}, {44, 98}, {106, 98}},
    {1, "Dynamic Broad", 642, 641, 2, 3, {75, 98}, {44, 98}, {106, 98}},
    {2, "Dynamic Large", 642, 641, 4, 5, {75, 93}, {50, 93}, {100, 93}},
    {3, "Dynamic Tight", 642, 641, 6, 7, {75, 75}, {38, 75}, {112, 75}},
    {0, "Dynamic Classic", 642, 641, 0, 1, {75, 90}, {43, 90}, {107, 90}},
    {9, "Dynamic Vintage", 642, 641, 18, 19, {75, 90}, {55, 90}, {95, 90}},
};

const K47CabRecord* K47FindCabRecord(int32_t value) {
  for (const K47CabRecord& r : kK47CabTable) {
    if (r.value == value) return &r;
  }
  return nullptr;
}

// Matches the model id, not the row number: id 6 is row 0 and id 0 is row 8. The pointer leads
// into the constant table, so the caller must not free it.
const K47MicRecord* K47FindMicRecord(int32_t modelId) {
  for (const K47MicRecord& r : kK47MicTable) {
    if (r.modelId == modelId) return &r;
  }
  return nullptr;
}

const char* K47GetMicName(int32_t modelId) {
  const K47MicRecord* r = K47FindMicRecord(modelId);
  return r != nullptr ? r->name : "Unknown Mic";
}
