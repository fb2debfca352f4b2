/*
 * Keeps the two selection texts in process-wide strings; selection 1 picks the second, other
 * values the first.
 */
#include "gui/toolkit/port/headless_clipboard.h"

#include <cstdint>

namespace {

std::string gSelections[2];

std::string& Slot(int32_t selection) { return gSelections[selection == 1 ? 1 : 0]; }

}  // namespace

const std::string& ZqHeadlessSelectionText(int32_t selection) { return Slot(selection); }

void ZqHeadlessSetSelectionText(int32_t selection, const std::string& text) { Slot(selection) = text; }
