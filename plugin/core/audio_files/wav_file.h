// QvWAVFile: QvAudioFile as a RIFF/WAVE file: PCM and IEEE float samples,
// the plain and the extensible format header, and the name in a LIST/INFO
// "INAM" chunk.
#pragma once

#include <cstdint>

#include "foundation/qv_buffer.h"
#include "plugin/core/audio_files/audio_deferred_data.h"
#include "plugin/core/audio_files/audio_file.h"

class QvWAVFile : public QvAudioFile {
 public:
  static constexpr uint16_t kTagPCM = 1;
  static constexpr uint16_t kTagFloat = 3;
  static constexpr uint16_t kTagExtensible = 0xFFFE;

  // The first 16 bytes of a "fmt " chunk.
  struct Format {
    uint16_t tag;
    uint16_t channels;
    uint32_t sampleRate;
    uint32_t byteRate;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
  };

  // 16-bit PCM, 1 channel, 44100 Hz, no data, no name.
  QvWAVFile() = default;

  QvString& GetName() override { return name_; }
  uint16_t GetChannels() const override { return format_.channels; }
  uint32_t GetSampleRate() const override { return format_.sampleRate; }
  uint16_t GetBitsPerSample() const override { return format_.bitsPerSample; }
  int32_t GetSampleFormat() const override;
  uint64_t GetDataSize() const override;
  const void* GetData() override;
  void SetName(const QvString& name) override { name_ = name; }
  void SetChannels(uint16_t channels) override { format_.channels = channels; }
  void SetSampleRate(uint32_t rate) override { format_.sampleRate = rate; }
  void SetBitsPerSample(uint16_t bits) override { format_.bitsPerSample = bits; }
  bool SetData(const void* data, uint64_t size) override;
  // Byte rate and block align are written as the channels, rate and bits
  // give them, whatever the format record holds.
  int32_t Write(IQvFile& file) override;
  // loadData false leaves the samples in file (deferred). The name is
  // defaultName unless the file has an "INAM" chunk.
  int32_t Read(IQvFile& file, bool loadData, const QvString& defaultName) override;

  // The format as read: an extensible header shows as the tag it stands for.
  const Format& GetFormat() const { return format_; }

 private:
  int32_t ReadChunks(IQvFile& file, bool loadData, const QvString& defaultName);

  Format format_ = {kTagPCM, 1, 44100, 88200, 2, 16};
  QvAudioDeferredData stream_;
  QvBuffer data_;
  QvString name_;
};
