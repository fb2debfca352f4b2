/*
 * Turns a parameter's float value into the text shown for it: a number with its unit, a word such
 * as "Off", "inf" or "C", or a label from a fixed list. Number formatters choose scale, decimals
 * and sign and leave the writing to K47JoinValueText; fixed words go through K47CopyValueText. The
 * label lists hang on one table, kLabelTypes, which serves both K47LabelFormatter and K47LabelsOf,
 * so the text drawn and the list handed out cannot disagree.
 */
#include "ui/views/param/k47_value_formatters.h"

#include <cmath>
#include <utility>

#include "ui/views/param/k47_response_curves.h"
#include "ui/views/param/k47_value_text.h"

namespace {

// Each unit brings its own leading space, so leaving the unit out leaves no trailing blank.
int32_t Fixed(char* text, double value, int32_t decimals, const char* unit, bool units) {
  return K47JoinValueText(text, "", value, decimals, false, units ? unit : "");
}

// Values that round to no change show as a bare "0", never "+0.0".
int32_t Decibels(char* text, double value, bool units) {
  // Tested before rounding to one decimal: 0.04 and -0.04 both show as zero, while 0.3 goes on
  // with a plus sign.
  if (std::fabs(value) <= 0.05) return K47CopyValueText(text, units ? "0 dB" : "0");
  return K47JoinValueText(text, "", value, 1, true, units ? " dB" : "");
}

// In these arrays the position is the parameter's value, so reordering the entries changes what a
// stored value reads as. The number in each name is its display type in kLabelTypes.
const char* const kTwoState20[] = {"Off", "On"};
const char* const kTwoState21[] = {"Auto: Off", "Auto: On"};
const char* const kTwoState22[] = {"Fuzz I", "Fuzz II"};
const char* const kList24[] = {"Green", "Blue", "Red"};
const char* const kTwoState25[] = {"Normal", "Inverted"};
// The steps are uneven, so the ratio cannot be computed from the index: 12 is "7:1", 13 is "8:1"
// and 21 is "inf:1".
const char* const kList26[] = {"1:1", "1.5:1", "2:1", "2.5:1", "3:1",  "3.5:1", "4:1",  "4.5:1",
                               "5:1", "5.5:1", "6:1", "6.5:1", "7:1",  "8:1",   "9:1",  "10:1",
                               "15:1", "20:1", "25:1", "30:1", "35:1", "inf:1"};
const char* const kTwoState27[] = {"0 deg", "180 deg"};
const char* const kList28[] = {"1:Sym LED", "2:Op Amp", "3:Asym Diode"};
const char* const kList29[] = {"Op Amp", "Asymm", "Symm"};
const char* const kList30[] = {"10 m", "20 m", "30 m"};
const char* const kTwoState31[] = {"8.0 kHz", "3.7 kHz"};
// The room's microphone pairs, by room type.
const char* const kList32[] = {"Condenser Pair", "Ribbon Pair", "Valve Pair"};

struct LabelType {
  uint32_t type;
  K47LabelList list;
  bool twoState;  // the second text from 0.5 up; else the rounded index
};

// Takes the count from the array's own type, so a label added to a list is counted without another
// edit.
template <size_t N>
constexpr K47LabelList List(const char* const (&labels)[N]) {
  return {labels, static_cast<int32_t>(N)};
}

// A row's position becomes the template argument of FormatLabel, which is why the table has to be
// constexpr.
constexpr LabelType kLabelTypes[] = {
    {20, List(kTwoState20), true}, {21, List(kTwoState21), true},  {22, List(kTwoState22), true},
    {24, List(kList24), false},    {25, List(kTwoState25), true},  {26, List(kList26), false},
    {27, List(kTwoState27), true}, {28, List(kList28), false},     {29, List(kList29), false},
    {30, List(kList30), false},    {31, List(kTwoState31), true},  {32, List(kList32), false},
};

// One instance exists per table row, as the callback is given no display type and must have it
// built in.
template <size_t I>
int32_t FormatLabel(float value, bool, char* text, ZqWidget*, void*) {
  const LabelType& t = kLabelTypes[I];
  if (t.twoState) return K47CopyValueText(text, t.list.labels[value >= 0.5f ? 1 : 0]);
  const double index = K47RoundHalfAway(value);
  // Written as a negation so that NaN fails too and gives an empty text. In a list of three, 2.4
  // picks the last label, 2.6 rounds to 3 and shows nothing, and -0.4 still rounds to the first.
  if (!(index >= 0 && index < t.list.count)) return K47CopyValueText(text, "");
  return K47CopyValueText(text, t.list.labels[static_cast<int32_t>(index)]);
}

// Bridges a run-time row number to the compile-time instances through an array of their pointers.
// i must be below the number of rows, which the search in K47LabelFormatter ensures.
template <size_t... I>
constexpr ZqValueFormatter LabelFormatterAt(size_t i, std::index_sequence<I...>) {
  constexpr ZqValueFormatter all[] = {FormatLabel<I>...};
  return all[i];
}

}  // namespace

int32_t K47FormatDecibels(float value, bool units, char* text, ZqWidget*, void*) {
  return Decibels(text, value, units);
}

int32_t K47FormatDecibelsFloor(float value, bool units, char* text, ZqWidget*, void*) {
  // At the bottom of the range the decimal is dropped: -100 reads as a whole number, -60 keeps one
  // decimal.
  if (value <= -99.9f) return Fixed(text, value, 0, " dB", units);
  return Decibels(text, value, units);
}

int32_t K47FormatTime(float value, bool units, char* text, ZqWidget*, void*) {
  // The value comes in seconds. 0.25 shows as 250 ms, 2.5 in seconds with two decimals, 12 in
  // seconds with none, and 50 is past the 45 second limit and reads "inf".
  const double ms = static_cast<double>(value) * 1000.0;
  if (ms > 45000.0) return K47CopyValueText(text, "inf");
  if (ms < 1000.0) return Fixed(text, ms, 0, " ms", units);
  return Fixed(text, value, ms < 10000.0 ? 2 : 0, " s", units);
}

// Out-of-range ends are the filter's off positions; a number edit shows
// "Off" too, which its parser takes back, so committing an untouched text
// never switches a filter on.
int32_t K47FormatFrequency(float value, bool units, char* text, ZqWidget*, void*) {
  if (value < 20.0f || value > 20000.0f) return K47CopyValueText(text, "Off");
  // Without units the number stays in hertz at any size, since 1.5 alone could not be told from
  // 1.5 Hz; with units 1500 becomes 1.5 kHz.
  if (!units) return Fixed(text, value, 0, "", false);
  if (value < 1000.0f) return Fixed(text, value, 0, " Hz", true);
  return Fixed(text, static_cast<double>(value) / 1000.0, 1, " kHz", true);
}

int32_t K47FormatMilliseconds(float value, bool units, char* text, ZqWidget*, void*) {
  return Fixed(text, value, 0, " ms", units);
}

int32_t K47FormatMillisecondsOff(float value, bool units, char* text, ZqWidget*, void*) {
  // The word appears only where units are wanted; otherwise the number 0 is written. The test uses
  // the rounded value, so 0.4 reads "Off" as well.
  if (units && K47RoundHalfAway(value) == 0.0) return K47CopyValueText(text, "Off");
  return Fixed(text, value, 0, " ms", units);
}

int32_t K47FormatTenthMilliseconds(float value, bool units, char* text, ZqWidget*, void*) {
  return Fixed(text, value, 1, " ms", units);
}

int32_t K47FormatTenths(float value, bool, char* text, ZqWidget*, void*) { return Fixed(text, value, 1, "", false); }

int32_t K47FormatTenthHertz(float value, bool units, char* text, ZqWidget*, void*) {
  return Fixed(text, value, 1, " Hz", units);
}

int32_t K47FormatPercent(float value, bool units, char* text, ZqWidget*, void*) {
  return Fixed(text, value, 0, " %", units);
}

int32_t K47FormatPan(float value, bool units, char* text, ZqWidget*, void*) {
  // The centre lies at 100: 70 gives "L" with 30 and 130 gives "R" with 30. The letter carries the
  // side, so the number goes out without a sign.
  const double offset = static_cast<double>(value) - 100.0;
  if (std::fabs(offset) <= 0.05) return K47CopyValueText(text, "C");
  return K47JoinValueText(text, offset < 0 ? "L " : "R ", std::fabs(offset), 0, false, units ? " %" : "");
}

int32_t K47FormatInches(float value, bool units, char* text, ZqWidget*, void*) {
  return Fixed(text, value, 1, " \"", units);
}

int32_t K47FormatSigned(float value, bool, char* text, ZqWidget*, void*) {
  // The plus sign is asked for only from 1 up, which leaves zero bare.
  return K47JoinValueText(text, "", value, 0, value >= 1.0f, "");
}

int32_t K47FormatInteger(float value, bool, char* text, ZqWidget*, void*) { return Fixed(text, value, 0, "", false); }

ZqValueFormatter K47LabelFormatter(uint32_t displayType) {
  constexpr size_t kCount = sizeof(kLabelTypes) / sizeof(kLabelTypes[0]);
  for (size_t i = 0; i < kCount; ++i) {
    if (kLabelTypes[i].type == displayType) return LabelFormatterAt(i, std::make_index_sequence<kCount>());
  }
  // A type without a row, such as 23, has no label formatter, and the caller has to be ready for
  // the null.
  return nullptr;
}

K47LabelList K47LabelsOf(uint32_t displayType) {
  for (const LabelType& t : kLabelTypes) {
    if (t.type == displayType) return t.list;
  }
  // The count of 0 lets a caller loop over the result without testing the pointer.
  return {nullptr, 0};
}
