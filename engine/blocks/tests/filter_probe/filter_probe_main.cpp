/*
 * Hands the command line to iw_probeMain with a table that pairs the names biquad and halfband
 * with usage texts and functions.
 */
#include "filter_probe.h"
#include "tools/probe/probe_main.h"

namespace {

const IwProbeCommand kCommands[] = {
    {"biquad", "biquad BLOCK TYPE FC GAIN Q COUNT: a second-order block's impulse response", probe_biquad},
    {"halfband", "halfband COUNT: impulse responses of the 2x interpolator and decimator", probe_halfband},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_filter_probe", kCommands, argc, argv); }
