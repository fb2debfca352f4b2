// The graphics runtime for the drawing benchmarks, started once on the
// checks' font configuration.
#pragma once

void ZqBenchStartGraphics();
