// The pieces the value formatters are written from: fixed-point numbers
// rounded half away from zero and joined texts, always in the C locale and
// cut to the toolkit's 32-byte value buffer as snprintf would cut them.
#pragma once

#include <cstdint>

// value with decimals (0 to 3) digits after the point, a sign only when
// negative unless plus is set; "-0" never appears (a value that rounds to
// zero prints unsigned, or "+0" with plus). -> the length of the text,
// which may pass 31 characters.
int32_t K47FixedText(double value, int32_t decimals, bool plus, char* out, int32_t size);

// prefix + number + unit into text (kZqValueTextSize bytes), cut to fit.
// -> the length written.
int32_t K47JoinValueText(char* text, const char* prefix, double value, int32_t decimals, bool plus,
                         const char* unit);
// A fixed text, cut to fit. -> the length written.
int32_t K47CopyValueText(char* text, const char* fixed);
