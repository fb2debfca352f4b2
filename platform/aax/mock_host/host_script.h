// The mock host's session script (JSON): the instance's format, the buffer
// sizes, and per buffer the automation, MIDI packets, tempo and play state.
//
// {"rate": 48000, "input": 1, "output": 2, "buffer": 256,
//  "buffers": [256, 4096],                  (cycled; overrides "buffer")
//  "automation": [{"buffer": 3, "id": "12", "type": "float"|"int"|"bool", "value": 0.5}],
//  "midi": [{"buffer": 0, "frame": 10, "bytes": [176, 7, 100]}],
//  "tempo": [{"buffer": 0, "bpm": 120}],     (0: no tempo from then on)
//  "playing": [{"buffer": 0, "on": true}],
//  "edits": [{"buffer": 2, "id": "12", "normalized": 0.5}],   (touch, set, release
//           {"buffer": 2, "id": "3", "text": "On"}],          as a control does)
//  "restoreChunks": "in.chunks",            (handed back before the first buffer)
//  "saveChunks": "out.chunks",              (saved after the last buffer)
//  "parameters": "dump.json",               (the parameter dump after the last buffer)
//  "idleMs": 300}                           (the host idles before the first buffer)
// Every key is optional; "rate" defaults to the input file's rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/aax/synchronized_values.h"

namespace aaxhost {

struct HostScript {
  double rate = 0.0;
  uint32_t input = 2;
  uint32_t output = 2;
  std::vector<uint32_t> buffers{256};
  uint32_t idleMs = 0;
  struct Automation {
    uint32_t buffer;
    std::string id;
    AAX_StandInValue value;
  };
  struct Midi {
    uint32_t buffer;
    uint32_t frame;
    std::vector<uint8_t> bytes;
  };
  struct Tempo {
    uint32_t buffer;
    double bpm;
  };
  struct Playing {
    uint32_t buffer;
    bool on;
  };
  std::vector<Automation> automation;
  std::vector<Midi> midi;
  std::vector<Tempo> tempo;
  std::vector<Playing> playing;
  struct Edit {
    uint32_t buffer;
    std::string id;
    bool byText;
    double normalized;
    std::string text;
  };
  std::vector<Edit> edits;
  std::string restoreChunks;
  std::string saveChunks;
  std::string parameters;
};

// -> false with error set for text that is not such a script
bool ParseHostScript(const std::string& text, HostScript& out, std::string& error);

}  // namespace aaxhost
