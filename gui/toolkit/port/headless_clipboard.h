// The headless window system's clipboard and primary selection: one text
// each for the whole process, which the headless ports' line editors fill
// and paste from at once, and which tests set and read.
#pragma once

#include <cstdint>
#include <string>

// selection: a ZqTextSelection.
const std::string& ZqHeadlessSelectionText(int32_t selection);
void ZqHeadlessSetSelectionText(int32_t selection, const std::string& text);
