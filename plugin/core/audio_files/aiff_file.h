// QvAIFFFile: QvAudioFile as an AIFF file (FORM/AIFF; AIFF-C is not read):
// 8-, 16- and 32-bit samples, the rate as an 80-bit extended float, the name
// in a "NAME" chunk. Samples are big-endian in the file and little-endian in
// memory.
#pragma once

#include <cstdint>

#include "foundation/qv_buffer.h"
#include "plugin/core/audio_files/audio_deferred_data.h"
#include "plugin/core/audio_files/audio_file.h"

class QvAIFFFile : public QvAudioFile {
 public:
  // The "COMM" chunk body.
  struct Common {
    int16_t channels;
    uint32_t sampleFrames;
    int16_t bitsPerSample;
    uint8_t sampleRate[10];  // 80-bit extended, big-endian, as in the file
  };

  // 1 channel, 16 bits, 44100 Hz, no data, no name.
  QvAIFFFile();

  QvString& GetName() override { return name_; }
  uint16_t GetChannels() const override { return static_cast<uint16_t>(common_.channels); }
  // Integer rates from 1 to 2^31 - 1 read back exactly.
  uint32_t GetSampleRate() const override;
  uint16_t GetBitsPerSample() const override { return static_cast<uint16_t>(common_.bitsPerSample); }
  int32_t GetSampleFormat() const override { return kSampleFormatSigned; }
  uint64_t GetDataSize() const override;
  const void* GetData() override;
  void SetName(const QvString& name) override { name_ = name; }
  void SetChannels(uint16_t channels) override { common_.channels = static_cast<int16_t>(channels); }
  void SetSampleRate(uint32_t rate) override;
  void SetBitsPerSample(uint16_t bits) override { common_.bitsPerSample = static_cast<int16_t>(bits); }
  bool SetData(const void* data, uint64_t size) override;
  // The frame count written is the one the data size gives. Bits other than
  // 8, 16 and 32 cannot be written (-8403).
  int32_t Write(IQvFile& file) override;
  int32_t Read(IQvFile& file, bool loadData, const QvString& defaultName) override;

  const Common& GetCommon() const { return common_; }

 private:
  int32_t ReadChunks(IQvFile& file, bool loadData, const QvString& defaultName);

  Common common_;
  QvAudioDeferredData stream_;
  QvBuffer data_;
  QvString name_;
};
