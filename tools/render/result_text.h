// Names and meanings of the engine's result codes, for the messages of tools
// (the engine itself attaches no text to its codes).
#pragma once

#include <cstdint>
#include <string>

// "-21 TORSACORE_E_NOT_FOUND (not found: ...)"; codes the table does not know
// come out as the number alone, or with the range they fall in.
std::string describeResult(int32_t code);
