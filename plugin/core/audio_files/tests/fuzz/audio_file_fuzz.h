// The body the WAV and AIFF reader harnesses share: read the input both with
// the samples loaded and deferred, touch everything read, and check that
// what was read writes out and reads back the same.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/qv_memory_file.h"
#include "plugin/core/audio_files/audio_file.h"

template <typename AudioFile>
void FuzzAudioFileRead(const uint8_t* data, size_t size) {
  for (const bool loadData : {true, false}) {
    QvMemoryFileStatic file(data, size);
    AudioFile audio;
    if (audio.Read(file, loadData, QvString("fuzz")) != 0) continue;
    const uint64_t length = audio.GetDataSize();
    const uint8_t* samples = static_cast<const uint8_t*>(audio.GetData());
    if (samples == nullptr) continue;
    if (audio.GetDataSize() != length) std::abort();
    uint32_t sum = 0;
    for (uint64_t i = 0; i < length; ++i) sum += samples[i];
    volatile uint32_t sink = sum + audio.GetName().GetByteLength() + audio.GetSampleRate();
    (void)sink;

    QvMemoryFile written;
    if (audio.Write(written) != 0) continue;
    QvMemoryFileStatic again(written.GetBlock(), written.GetLength());
    AudioFile back;
    const int32_t result = back.Read(again, true, QvString("other"));
    // Every file we write must read back, with the same samples and name
    // (a 64-bit float WAV excepted: it is read only from the extensible
    // header, and written with the plain one).
    if (result != 0) {
      if (audio.GetSampleFormat() == QvAudioFile::kSampleFormatFloat && audio.GetBitsPerSample() != 32) continue;
      std::abort();
    }
    if (back.GetDataSize() != length || std::memcmp(back.GetData(), samples, length) != 0) std::abort();
    if (!back.GetName().Equals(audio.GetName()) && !audio.GetName().IsEmpty()) std::abort();
    if (back.GetChannels() != audio.GetChannels() || back.GetSampleRate() != audio.GetSampleRate() ||
        back.GetBitsPerSample() != audio.GetBitsPerSample()) {
      std::abort();
    }
  }
}
