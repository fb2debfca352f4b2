/*
 * Hands the command line to iw_probeMain with a table that pairs the names tuner and run with
 * their functions.
 */
#include "probe.h"
#include "tools/probe/probe_main.h"

namespace {

const IwProbeCommand kCommands[] = {
    {"tuner", "tuner TYPE IN.f32 [A4]: the values a tuner block posts for the input", probe_tuner},
    {"run", "run TYPE IN1.f32 IN2.f32|- OUT.f32 [INDEX=VALUE...]: a block's output and posts", probe_run},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("torsacore_dynamics_probe", kCommands, argc, argv); }
