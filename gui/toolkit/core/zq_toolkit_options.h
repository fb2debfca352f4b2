// The toolkit's process-wide options word, given once by the application at
// toolkit start-up; everything reads it through these calls.
#pragma once

#include <cstdint>

enum ZqToolkitOption : uint32_t {
  kZqOptionStartOle = 0x1,                 // drag and drop is set up at start-up; drags can be started
  kZqOptionKeepGraphicsRuntime = 0x100,    // the graphics runtime is not shut down at shut-down
  kZqOptionKeepDragOle = 0x200,            // drag set-up made for a window outlives the window
  kZqOptionKeepStartupOle = 0x400,         // drag set-up made at start-up outlives shut-down
  kZqOptionAntialiasOff = 0x1000,          // drawing starts without antialiasing
  kZqOptionKeysToParent = 0x2000,          // key events are passed on to the parent window
  kZqOptionKeysToGrandparent = 0x8000,     // ... to the parent and the grandparent; the edit control is tagged
  // No pending paint list: invalidations only mark the native window, and
  // redraws go at once into the window's draw context.
  kZqOptionImmediateDrawing = 0x10000,
  kZqOptionCoarseTick = 0x20000,           // the tick comes every 10 ms from a timer thread
  kZqOptionKeypadEnterAsEnter = 0x40000,   // the keypad Enter key is reported as Enter
};

// Also sets the drawing defaults that follow from the options.
void ZqSetToolkitOptions(uint32_t options);
uint32_t ZqGetToolkitOptions();
inline bool ZqToolkitOptionSet(uint32_t option) { return (ZqGetToolkitOptions() & option) == option; }
