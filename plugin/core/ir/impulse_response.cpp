/*
 * Loads an impulse response into an owned audio file object and keeps its store fields. LoadWAV
 * and LoadAIFF go through LoadMemory, which picks the file class and lets it read the caller's
 * bytes. LoadBlob checks the block with ValidateBlob, wraps its raw floats in a WAV image and
 * reads that back through QvWAVFile, so both routes end in the same kind of object. Both also
 * clear the store fields first; only LoadBlob fills them again.
 */
#include "plugin/core/ir/impulse_response.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/qv_memory_file.h"
#include "plugin/core/audio_files/aiff_file.h"
#include "plugin/core/audio_files/wav_file.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/core/ir/ir_blob.h"

namespace {

// 12 bytes of RIFF header, 24 of "fmt " chunk and 8 of "data" header.
constexpr uint32_t kWavHeaderSize = 44;

// A 48000 Hz float WAV image of `size` bytes of samples: the way to a
// QvWAVFile that holds float samples without a file of its own.
bool FloatWavImage(uint32_t channels, const uint8_t* samples, uint32_t size, QvBuffer& image) {
  if (!image.SetLength(kWavHeaderSize + static_cast<uint64_t>(size))) return false;
  uint8_t* at = image.GetData();
  const uint32_t blockAlign = 4 * channels;
  std::memcpy(at, "RIFF", 4);
  // The RIFF size leaves out its own 8-byte header, so it is 36 + size. The caller keeps size low
  // enough for this 32-bit sum not to wrap.
  QvByteOrder::StoreU32LE(at + 4, kWavHeaderSize - 8 + size);
  std::memcpy(at + 8, "WAVEfmt ", 8);
  QvByteOrder::StoreU32LE(at + 16, 16);
  QvByteOrder::StoreU16LE(at + 20, QvWAVFile::kTagFloat);
  QvByteOrder::StoreU16LE(at + 22, static_cast<uint16_t>(channels));
  QvByteOrder::StoreU32LE(at + 24, QvImpulseResponse::kEngineRate);
  // Two channels give a block align of 8 and a byte rate of 384000.
  QvByteOrder::StoreU32LE(at + 28, QvImpulseResponse::kEngineRate * blockAlign);
  QvByteOrder::StoreU16LE(at + 32, static_cast<uint16_t>(blockAlign));
  QvByteOrder::StoreU16LE(at + 34, 32);
  std::memcpy(at + 36, "data", 4);
  QvByteOrder::StoreU32LE(at + 40, size);
  if (size > 0) std::memcpy(at + kWavHeaderSize, samples, size);
  return true;
}

}  // namespace

void QvImpulseResponse::NormaliseStoreFields(uint32_t& pbn, uint32_t& premium, uint32_t& original) {
  // The unsigned subtraction tests both ends at once: 63999 wraps to a huge value and 74000 gives
  // 10000, so both are refused.
  if (premium != 1 || pbn - 64000u > 9999u) {
    pbn = 0;
    premium = 0;
    original = 0;
    return;
  }
  if (original != 1) original = 0;
}

int32_t QvImpulseResponse::ClearStoreFields() {
  premium_ = 0;
  original_ = 0;
  pbn_ = 0;
  return 0;
}

QvString QvImpulseResponse::GetName() const {
  QvString name;
  if (audioFile_) name.AssignString(audioFile_->GetName());
  return name;
}

int32_t QvImpulseResponse::ReservedQuery(QvVariant& out) {
  out.MakeDictionary();
  return kNotSupported;
}

int32_t QvImpulseResponse::ReservedSet(const QvVariant&, bool clear) {
  if (clear) reservedFlag_ = 0;
  return kNotSupported;
}

int32_t QvImpulseResponse::LoadWAV(const uint8_t* data, uint64_t size, const QvString& name, bool loadData) {
  return LoadMemory(data, size, kFormatWAV, name, loadData);
}

int32_t QvImpulseResponse::LoadAIFF(const uint8_t* data, uint64_t size, const QvString& name, bool loadData) {
  return LoadMemory(data, size, kFormatAIFF, name, loadData);
}

int32_t QvImpulseResponse::LoadMemory(const uint8_t* data, uint64_t size, int32_t format, const QvString& name,
                                      bool) {
  // Done before the arguments are checked, so even a refused call leaves the store fields 0. With
  // no data the former audio file stays; an unknown format drops it.
  ClearStoreFields();
  if (data == nullptr || size == 0) return kBadArgument;
  audioFile_.reset();
  if (format == kFormatWAV) {
    audioFile_.reset(new (std::nothrow) QvWAVFile());
  } else if (format == kFormatAIFF) {
    audioFile_.reset(new (std::nothrow) QvAIFFFile());
  } else {
    return kBadArgument;
  }
  if (!audioFile_) return kNoMemory;
  // The samples are copied in, so the caller's bytes need not outlive the call.
  QvMemoryFileStatic file(data, size);
  return audioFile_->Read(file, true, name);
}

int32_t QvImpulseResponse::ValidateBlob(const uint8_t* blob, uint64_t size) {
  // The order matters: the size test has to pass before the magic and the header are read from the
  // block.
  if (blob == nullptr || size < QvIRBlob::kHeaderSize || !QvIRBlob::HasMagic(blob)) return kNotIRBlob;
  const QvIRBlob::Header header = QvIRBlob::LoadHeader(blob);
  if (header.channels != 1 && header.channels != 2) return kNotIRBlob;
  // Samples the block does not hold are never read.
  if (QvIRBlob::BlobSize(QvIRBlob::kHeaderSize, header.count, header.channels) > size) return kNotIRBlob;
  return 0;
}

int32_t QvImpulseResponse::LoadBlob(const uint8_t* blob, uint64_t size) {
  ClearStoreFields();
  // The old audio goes before validation, so a refused block leaves the object without any.
  audioFile_.reset();
  const int32_t valid = ValidateBlob(blob, size);
  if (valid != 0) return valid;
  const QvIRBlob::Header header = QvIRBlob::LoadHeader(blob);
  const uint64_t bytes = QvIRBlob::BlobSize(0, header.count, header.channels);
  // A WAV data chunk counts its bytes in 32 bits.
  if (bytes > UINT32_MAX - kWavHeaderSize) return kNotIRBlob;

  QvBuffer image;
  if (!FloatWavImage(header.channels, blob + QvIRBlob::kHeaderSize, static_cast<uint32_t>(bytes), image)) {
    return kNoMemory;
  }
  std::unique_ptr<QvWAVFile> wav(new (std::nothrow) QvWAVFile());
  if (!wav) return kNoMemory;
  QvMemoryFileStatic file(image.GetBlock(), image.GetLength());
  // Read with its samples loaded, since image and file both end with this call and a deferred read
  // would point into them.
  const int32_t read = wav->Read(file, true, header.name);
  if (read != 0) return read;
  // Taken over only after a good read, unlike in LoadMemory, so a failure here leaves no half-read
  // file behind.
  audioFile_ = std::move(wav);

  pbn_ = header.pbn;
  premium_ = header.premium;
  original_ = header.original;
  // The block's fields are not taken as they stand: premium 1 with pbn 12, for example, ends as 0
  // in all three.
  NormaliseStoreFields(pbn_, premium_, original_);
  return 0;
}
