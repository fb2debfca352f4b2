// libFuzzer harness: arbitrary bytes as an AIFF file in memory.
#include "plugin/core/audio_files/aiff_file.h"
#include "plugin/core/audio_files/tests/fuzz/audio_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzAudioFileRead<QvAIFFFile>(data, size);
  return 0;
}
