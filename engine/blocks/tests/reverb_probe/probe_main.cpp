/*
 * Pairs command names with help text and handlers in one table, which main hands to iw_probeMain,
 * returning its result as the exit code; a new probe needs a row here.
 */
#include "probe.h"
#include "tools/probe/probe_main.h"

namespace {

const IwProbeCommand kCommands[] = {
    {"spring-lowpass", "spring-lowpass: the spring's low-pass sections, one 'b0 b1 b2 c1 c2' line each",
     probe_springLowpass},
    {"spring", "spring IN OUT [STAGES [FC Q]]: IN's half-rate samples through a spring block into OUT",
     probe_spring},
    {"fft", "fft IN SPECTRUM BACK: 2048 samples of IN, their real FFT into SPECTRUM, its inverse into BACK",
     probe_realFft},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_reverb_probe", kCommands, argc, argv); }
