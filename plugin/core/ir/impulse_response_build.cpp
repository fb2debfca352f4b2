/*
 * Turns the loaded audio into engine data: a blob of header and float samples, or a bare array of
 * 32-bit integers. Both forms start from ConvertToEngineFormat, which hands over a heap block that
 * the code here must release with std::free. BuildBlob and BuildLegacyBlob share Build, which
 * differs between them in the header layout and in the name entry added to info.
 */
#include "plugin/core/ir/impulse_response.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "plugin/core/base/byte_order.h"
#include "plugin/core/ir/ir_blob.h"
#include "plugin/core/ir/ir_sample_convert.h"

void QvImpulseResponse::SetTradewell(QvVariant& info) const {
  QvVariant fields;
  fields.MakeDictionary();
  fields.Member("premium") = QvVariant(premium_);
  fields.Member("original") = QvVariant(original_);
  fields.Member("pbn") = QvVariant(pbn_);
  info.Member("tradewell") = fields;
}

int32_t QvImpulseResponse::BuildBlob(QvBuffer& out, QvVariant& info, int32_t mode) {
  return Build(out, info, mode, false);
}

int32_t QvImpulseResponse::BuildLegacyBlob(QvBuffer& out, QvVariant& info, int32_t mode) {
  return Build(out, info, mode, true);
}

int32_t QvImpulseResponse::Build(QvBuffer& out, QvVariant& info, int32_t mode, bool legacy) {
  if (!audioFile_) return kNoAudio;
  SetTradewell(info);
  if (legacy) info.Member("name") = QvVariant::FromCString(audioFile_->GetName().CStr());

  float* samples = nullptr;
  uint64_t count = 0;
  uint64_t channels = 0;
  const int32_t converted = ConvertToEngineFormat(samples, count, channels, mode);
  // A response that fails the peak check still comes back with its samples allocated, so the error
  // path frees them as well. After earlier failures the pointer is null and the free does nothing.
  if (converted < 0) {
    std::free(samples);
    return converted;
  }
  if (count == 0) {
    std::free(samples);
    return kUnsupportedAudio;
  }

  QvIRBlob::Header header;
  header.name.AssignString(audioFile_->GetName());
  header.premium = premium_;
  header.original = original_;
  header.pbn = pbn_;
  header.count = static_cast<uint32_t>(count);
  header.channels = static_cast<uint32_t>(channels);
  const uint32_t headerSize = legacy ? QvIRBlob::kLegacyHeaderSize : QvIRBlob::kHeaderSize;
  QvBuffer blob;
  // For 2048 mono samples this is 64 + 4 × 2048 = 8256 bytes, or 8232 with the 40-byte legacy
  // header.
  if (!blob.SetLength(QvIRBlob::BlobSize(headerSize, header.count, header.channels))) {
    std::free(samples);
    return kNoMemory;
  }
  uint8_t* at = blob.GetData();
  if (legacy) {
    QvIRBlob::StoreLegacyHeader(at, header);
  } else {
    QvIRBlob::StoreHeader(at, header);
  }
  for (uint64_t i = 0; i < count * channels; ++i) {
    QvByteOrder::StoreU32LE(at + headerSize + 4 * i, std::bit_cast<uint32_t>(samples[i]));
  }
  std::free(samples);
  if (!out.IsLocked() && !out.Append(blob.GetBlock(), blob.GetLength())) return kNoMemory;
  return 0;
}

int32_t QvImpulseResponse::GetSamplesInt32(uint64_t& byteSize, int32_t*& samples, const QvString& sourceName,
                                           QvString& name, int32_t mode) {
  samples = nullptr;
  byteSize = 0;
  if (!audioFile_) return kNoAudio;
  float* floats = nullptr;
  uint64_t count = 0;
  uint64_t channels = 0;
  const int32_t rc = ConvertToEngineFormat(floats, count, channels, mode);
  // Tests count rather than rc, because a response over the peak limit has samples too: the caller
  // then receives the array together with the error code. One integer per count is enough since
  // the conversion always yields one channel.
  if (count > 0) {
    samples = static_cast<int32_t*>(std::calloc(count, sizeof(int32_t)));
    if (samples == nullptr) {
      std::free(floats);
      return kNoMemory;
    }
    for (uint64_t i = 0; i < count; ++i) samples[i] = QvIRSamples::FloatToInt32(floats[i]);
  }
  std::free(floats);
  // The size of the array handed over, which the caller reads and frees.
  byteSize = count * sizeof(int32_t);

  if (rc >= 0) {
    name.Assign(audioFile_->GetName().CStr());
    if (name.IsEmpty()) {
      const uint32_t chars = sourceName.GetCharCount();
      // Drops the last four characters, the room a dot and a three-letter extension take:
      // "hall.wav" gives "hall", and a name of four characters or fewer gives an empty one.
      name = sourceName.Left(chars > 4 ? chars - 4 : 0);
    }
    name.TruncateBytes();
  }
  return rc;
}
