// The host's parameter ids are decimal texts: "12" is host index 12.
#pragma once

#include <cstdint>

// An optional "-" and decimal digits only, within int32. -> false, out
// untouched, for anything else (null, empty, other characters, overflow)
bool QvParseAaxParamId(const char* text, int32_t* out);

enum : uint32_t { kQvAaxParamIdBytes = 32 };
// A host index as its id: decimal, no sign, no leading zeros.
void QvFormatAaxParamId(uint32_t hostIndex, char (&out)[kQvAaxParamIdBytes]);
