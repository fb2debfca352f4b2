// The options of core_render: which variant, which preset, the host's rate
// and block size, the files in and out, and the install root to find the
// variant's data under.
#pragma once

#include <cstdint>
#include <string>

struct CoreRenderOptions {
  std::string variant;  // "vorn", "kesh" or "ulvo"
  std::string preset;   // a plain or store preset file; empty: the variant's default preset
  std::string input;    // a WAV file, mono or stereo
  std::string output;   // a 32-bit float stereo WAV file
  std::string root;     // the install root; empty: IRONWAKE_INSTALL_ROOT or the machine's
  uint32_t rate = 0;    // the host rate; 0: the input's own
  uint32_t block = 512;
};

extern const char kCoreRenderUsage[];

// The variants the tool renders, in lower case; ends with null.
extern const char* const kCoreRenderVariants[];

// -> -1 with o filled when the options are sound, else the exit status (0
// after --help, 2 with a message on stderr for a bad option).
int ParseCoreRenderOptions(int argc, char** argv, CoreRenderOptions& o);
