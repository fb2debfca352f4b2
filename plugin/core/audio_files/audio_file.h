// QvAudioFile: the system's PCM audio file, whatever its container: format,
// name and sample data, read from and written to an IQvFile.
//
// Sample data in memory is always little-endian, sample words packed, frame
// after frame, channels interleaved. A Read may leave the data in the file
// (deferred) until GetData first asks for it; the caller then keeps that
// file alive and re-openable until then.
#pragma once

#include <cstdint>

#include "foundation/qv_ifile.h"
#include "foundation/qv_string.h"

class QvAudioFile {
 public:
  // GetSampleFormat
  static constexpr int32_t kSampleFormatUnknown = 0;
  static constexpr int32_t kSampleFormatSigned = 1;
  static constexpr int32_t kSampleFormatUnsigned = 2;
  static constexpr int32_t kSampleFormatFloat = 3;

  virtual ~QvAudioFile() = default;

  virtual QvString& GetName() = 0;
  virtual uint16_t GetChannels() const = 0;
  virtual uint32_t GetSampleRate() const = 0;
  virtual uint16_t GetBitsPerSample() const = 0;
  virtual int32_t GetSampleFormat() const = 0;
  // The bytes of sample data, in memory or still deferred.
  virtual uint64_t GetDataSize() const = 0;
  // The sample data, loading deferred data first; null when there is none
  // or the load failed. Either way a deferred reference is then dropped.
  virtual const void* GetData() = 0;
  virtual void SetName(const QvString& name) = 0;
  virtual void SetChannels(uint16_t channels) = 0;
  virtual void SetSampleRate(uint32_t rate) = 0;
  virtual void SetBitsPerSample(uint16_t bits) = 0;
  // Replaces the sample data (and drops a deferred reference); false when
  // the data is locked or cannot be stored.
  virtual bool SetData(const void* data, uint64_t size) = 0;
  // The whole file at the file's current position. -> 0 or a negative code
  virtual int32_t Write(IQvFile& file) = 0;
  // A whole file from the file's current position; a failure leaves the
  // object as it was. -> 0 or a negative code
  virtual int32_t Read(IQvFile& file, bool loadData, const QvString& defaultName) = 0;

 protected:
  QvAudioFile() = default;
  QvAudioFile(const QvAudioFile&) = default;
  QvAudioFile& operator=(const QvAudioFile&) = default;
};
