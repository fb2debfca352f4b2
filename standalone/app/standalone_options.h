// The standalone's command line.
#pragma once

#include <cstdint>
#include <string>

struct StandaloneOptions {
  std::string renderInput;   // --render IN OUT; none: the program's window
  std::string renderOutput;
  uint32_t frames = 128;     // --frames N: frames per process call
  std::string vst3Path;      // --vst3-path BUNDLE: that bundle alone
  std::string session;       // --session FILE: restored before the render
  bool help = false;
};

extern const char kStandaloneUsage[];

// 0 parsed; 2 a bad command line, with the reason in error.
int ParseStandaloneOptions(int argc, char** argv, StandaloneOptions& options, std::string& error);
