// The toolkit's process-wide options word, given once by the application at
// toolkit start-up; everything reads it through these calls.
#pragma once

#include <cstdint>

enum ZqToolkitOption : uint32_t {
  kZqOptionAntialiasOff = 0x1000,       // drawing starts without antialiasing
  kZqOptionImmediateDrawing = 0x10000,  // redraws go at once into the window's draw context
};

// Also sets the drawing defaults that follow from the options.
void ZqSetToolkitOptions(uint32_t options);
uint32_t ZqGetToolkitOptions();
inline bool ZqToolkitOptionSet(uint32_t option) { return (ZqGetToolkitOptions() & option) == option; }
