// The display formatter of a time given in seconds, which the Ulvo variant's
// reverb decay row names: long times read as "inf", short ones in
// milliseconds, the rest in seconds.
#pragma once

// Above 45: "inf"; below 1: the value x 1000 rounded half away from zero
// with the unit "ms" (when the unit begins with 's'; another unit is kept);
// below 10: "%.3f <unit>"; else the value rounded, "%d <unit>". -> what the
// bounded print returned; nothing is written when out is null or size is
// not positive. A null unit counts as "".
int QvFormatTimeValue(double value, const char* unit, char* out, int size);
