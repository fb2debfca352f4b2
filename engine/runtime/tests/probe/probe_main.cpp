/*
 * Hands a table of subcommands, each with its name, usage text and handler, to the shared probe
 * entry point, whose return value becomes the process exit status.
 */
#include "probe.h"
#include "tools/probe/probe_main.h"

namespace {

const IwProbeCommand kCommands[] = {
    {"crc32", "crc32 FILE: the file's CRC-32 in hex", probe_crc32},
    {"utf16", "utf16 IN OUT: IN's UTF-8 text as UTF-16LE units in OUT", probe_utf16},
    {"copy", "copy SRC DST [stdio|page]: copies SRC through the engine's file streams", probe_copy},
    {"gain", "gain IN OUT GAIN: renders mono float32 IN through a one-gain graph into OUT", probe_gain},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_runtime_probe", kCommands, argc, argv); }
