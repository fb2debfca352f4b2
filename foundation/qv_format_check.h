// Format texts from outside (localised string tables) are checked against
// the program's own default before they reach printf-style formatting: a
// text whose conversions differ would read arguments that were never passed.
#pragma once

// True when candidate has the same conversions as reference, in the same
// order and for the same argument types. A candidate with %n or with
// numbered arguments (%1$s) never matches.
bool QvFormatConversionsMatch(const char* candidate, const char* reference);
// candidate when its conversions match reference's, else reference (also
// for a null candidate).
const char* QvPickFormat(const char* candidate, const char* reference);
