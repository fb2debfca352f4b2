// libFuzzer harness: arbitrary bytes as a WAV file in memory.
#include "plugin/core/audio_files/tests/fuzz/audio_file_fuzz.h"
#include "plugin/core/audio_files/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzAudioFileRead<QvWAVFile>(data, size);
  return 0;
}
