// The picture the drawing benchmarks decode and draw: a knob film strip of
// 64 frames of 64 x 64, one under the other, as PNG bytes.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> ZqBenchKnobStrip();
