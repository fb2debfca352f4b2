/*
 * Turns an engine result code into one line of text for an error message. A code is looked up
 * first in a table of named results, then in three ranges that share one meaning each, and comes
 * out as the bare number if neither knows it. The functions keep no state, so they can be called
 * at any time, also before the engine has started.
 */
#include "tools/render/result_text.h"

#include "engine/interface/torsacore.h"

namespace {

// One named result. The strings are literals, so the pointers stay valid for the whole run.
struct Text {
  int32_t code;
  const char* name;
  const char* meaning;
};

// Searched from the top, and the first entry with the code wins. The name is spelled out beside
// the constant because the message prints it, so renaming a constant means changing both.
const Text kTexts[] = {
    {TORSACORE_E_SYSTEM, "TORSACORE_E_SYSTEM", "a system call failed"},
    {TORSACORE_E_BAD_ARG, "TORSACORE_E_BAD_ARG", "bad argument"},
    {TORSACORE_E_NOT_READY, "TORSACORE_E_NOT_READY", "an object the operation needs is not ready"},
    {TORSACORE_E_NO_HANDLER, "TORSACORE_E_NO_HANDLER", "a required callback, stream or handler is missing"},
    {TORSACORE_E_NO_RECORD, "TORSACORE_E_NO_RECORD", "no free record, or memory areas do not fit"},
    {TORSACORE_E_TRUNCATED, "TORSACORE_E_TRUNCATED", "the cabinet package is truncated"},
    {TORSACORE_E_BAD_MAGIC, "TORSACORE_E_BAD_MAGIC", "the model database or image pack has a wrong magic number"},
    {TORSACORE_E_NEGATIVE_SIZE, "TORSACORE_E_NEGATIVE_SIZE", "a resource entry has a negative size"},
    {TORSACORE_E_NO_ROOM, "TORSACORE_E_NO_ROOM", "no room: a table or list is full, or the budget is spent"},
    {TORSACORE_E_NOT_FOUND, "TORSACORE_E_NOT_FOUND",
     "not found: no such block, model, parameter or entry, or a file that cannot be opened"},
    {TORSACORE_E_TIMEOUT, "TORSACORE_E_TIMEOUT", "a wait timed out"},
    {TORSACORE_E_NO_SUBSCRIPTION, "TORSACORE_E_NO_SUBSCRIPTION", "no meter subscription for the request"},
    {TORSACORE_E_NO_LOOPER_RECORD, "TORSACORE_E_NO_LOOPER_RECORD", "no block record is free for a looper"},
    {TORSACORE_E_BAD_HANDLE, "TORSACORE_E_BAD_HANDLE", "an engine handle is invalid"},
    {TORSACORE_E_NOTHING_TO_MOVE, "TORSACORE_E_NOTHING_TO_MOVE", "the source of the move holds no block"},
    {TORSACORE_E_IO, "TORSACORE_E_IO", "a file call or a thread wait failed"},
    {TORSACORE_E_SHORT_READ, "TORSACORE_E_SHORT_READ", "a stream ended before the requested data"},
    {TORSACORE_E_TOO_LONG, "TORSACORE_E_TOO_LONG", "too long or too small: a path or buffer does not fit"},
    {TORSACORE_E_NOT_CREATED, "TORSACORE_E_NOT_CREATED", "the engine is not ready, or no such instance"},
    {TORSACORE_E_UNSUPPORTED, "TORSACORE_E_UNSUPPORTED", "unsupported"},
    {TORSACORE_E_RANGE, "TORSACORE_E_RANGE", "a value is out of its range"},
    {TORSACORE_E_BAD_KIND, "TORSACORE_E_BAD_KIND", "a location or placement record has an invalid kind"},
    {TORSACORE_E_BAD_POSITION, "TORSACORE_E_BAD_POSITION", "bad flow position"},
    {TORSACORE_E_BAD_MODEL, "TORSACORE_E_BAD_MODEL", "bad model: no such catalog index, or not the model placed there"},
    {TORSACORE_E_WRONG_KIND, "TORSACORE_E_WRONG_KIND", "the model's kind may not stand there"},
    {TORSACORE_E_SPLIT_PLACE, "TORSACORE_E_SPLIT_PLACE", "the split or join cannot be placed there"},
    {TORSACORE_E_LOOPER_PLACED, "TORSACORE_E_LOOPER_PLACED", "a looper is already placed elsewhere"},
    {TORSACORE_E_LIMITS, "TORSACORE_E_LIMITS", "the DSP's model limits or cost budget refuse the model"},
    {TORSACORE_E_BUSY, "TORSACORE_E_BUSY", "the instance is busy with a preset image"},
};

// The codes of a range count downwards, so first is the larger number and last the smaller, both
// included. With bounds of -100 and -120, for example, -110 and -120 are within and -121 is not.
// Swapped bounds would match nothing.
bool within(int32_t code, int32_t first, int32_t last) { return code <= first && code >= last; }

}  // namespace

// The number leads in each form of the answer, so a message can be matched to a code even where no
// text is known.
std::string describeResult(int32_t code) {
  std::string number = std::to_string(code);
  // The table goes before the ranges, so a code with a name of its own keeps it even if it also
  // lies in a range.
  for (const Text& t : kTexts) {
    if (t.code == code) return number + " " + t.name + " (" + t.meaning + ")";
  }
  if (within(code, TORSACORE_E_PROGRAM_FIRST, TORSACORE_E_PROGRAM_LAST)) {
    return number + " (a program image is malformed or cannot be bound)";
  }
  if (within(code, TORSACORE_E_GRAPH_FIRST, TORSACORE_E_GRAPH_LAST)) {
    return number + " (a DSP graph cannot be built or connected)";
  }
  if (within(code, TORSACORE_E_LAYOUT_FIRST, TORSACORE_E_LAYOUT_LAST)) {
    return number + " (the instance tree does not fit its arena)";
  }
  return number;
}
