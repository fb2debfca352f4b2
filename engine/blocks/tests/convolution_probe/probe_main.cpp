// The convolution probe: lets checks in other languages run the real FFT and
// the convolution blocks on files of float32 samples.
#include "probe.h"
#include "tools/probe/probe_main.h"

namespace {

const IwProbeCommand kCommands[] = {
    {"rfft", "rfft forward|backward IN OUT: 2048-point transforms of each frame of IN", probe_rfft},
    {"convolve", "convolve slot|cabinet IR IN OUT: IN through a convolution block playing IR", probe_convolve},
    {"swap", "swap slot|cabinet IR1 IR2 BLOCK IN OUT: IN through a block playing IR1, then IR2 from BLOCK on",
     probe_swap},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_convolution_probe", kCommands, argc, argv); }
