/*
 * Reads an impulse response from an asset container and writes it out again, as a container or as
 * a plain audio file. ReadInfo parses just the header for the store fields, while Load also takes
 * the payload and parses it into audioFile_. Both clear the store fields before anything can fail,
 * so those of an earlier asset do not linger. Save needs audioFile_ to be set.
 */
#include "plugin/core/ir/impulse_response.h"

#include <cstring>
#include <memory>
#include <new>

#include "foundation/qv_memory_file.h"
#include "plugin/core/assets/asset_container.h"
#include "plugin/core/audio_files/wav_file.h"

namespace {

// Lengths are compared first, so memcmp stays within both strings and a schema that merely begins
// with kSchema does not match.
bool IsSchema(const QvString& schema) {
  const size_t length = std::strlen(QvImpulseResponse::kSchema);
  return schema.GetByteLength() == length && std::memcmp(schema.CStr(), QvImpulseResponse::kSchema, length) == 0;
}

}  // namespace

int32_t QvImpulseResponse::ReadContainerHeader(const uint8_t* data, uint64_t size, QvString& schema,
                                               uint32_t& version, QvVariant& meta) {
  // Success and kNoMemory pass through; any other header error becomes kNotContainer, so a caller
  // can tell a lack of memory from data of another kind.
  const int32_t result = QvAssetContainer::ReadHeader(data, size, schema, version, meta);
  return result == 0 || result == QvAssetContainer::kNoMemory ? result : kNotContainer;
}

bool QvImpulseResponse::TakeStoreFields(const QvVariant& meta) {
  // Empty metadata is accepted and leaves the fields as the caller cleared them.
  if (meta.IsEmpty()) return true;
  if (meta.GetType() != kQvVariantDictionary) return false;
  pbn_ = meta.MemberConst("pbn").ToUInt32();
  premium_ = meta.MemberConst("premium").ToUInt32();
  original_ = meta.MemberConst("original").ToUInt32();
  NormaliseStoreFields(pbn_, premium_, original_);
  return true;
}

int32_t QvImpulseResponse::ReadInfo(const uint8_t* data, uint64_t size) {
  ClearStoreFields();
  if (data == nullptr || size == 0) return kBadArgument;
  QvString schema;
  uint32_t version = 0;
  QvVariant meta;
  const int32_t header = ReadContainerHeader(data, size, schema, version, meta);
  if (header != 0) return header;
  if (!IsSchema(schema) || version != version_) return kNotIRAsset;
  return TakeStoreFields(meta) ? 0 : kNotContainer;
}

int32_t QvImpulseResponse::Load(const uint8_t* data, uint64_t size, const QvString& name, bool) {
  ClearStoreFields();
  if (data == nullptr || size == 0) return kBadArgument;
  QvString schema;
  uint32_t version = 0;
  QvBuffer payload;
  QvVariant meta;
  const int32_t read = QvAssetContainer::Read(data, size, schema, version, payload, meta);
  if (read < 0) return read;
  if (!IsSchema(schema) || payload.GetLength() == 0) return kNotIRAsset;
  // ReadInfo answers kNotIRAsset for a version mismatch too; here the right schema with another
  // version gets its own code.
  if (version != version_) return kWrongVersion;
  if (!TakeStoreFields(meta)) return kBadMeta;

  audioFile_.reset(new (std::nothrow) QvWAVFile());
  if (!audioFile_) return kNoMemory;
  QvMemoryFileStatic file(payload.GetBlock(), payload.GetLength());
  return audioFile_->Read(file, true, name);
}

int32_t QvImpulseResponse::Save(QvBuffer& out, QvVariant& info) {
  if (!audioFile_) return kNoAudio;
  try {
    info.Member("name") = QvVariant::FromCString(audioFile_->GetName().CStr());
    SetTradewell(info);
    QvMemoryFile file;
    // Only premium_ equal to 1 puts the store fields into the written data. Any other value writes
    // the bare audio file, and the fields reach the caller through info alone.
    if (premium_ == 1) {
      info.Member("type") = QvVariant(int32_t{9});
      QvVariant meta;
      meta.MakeDictionary();
      meta.Member("pbn") = QvVariant(static_cast<int32_t>(pbn_));
      meta.Member("premium") = QvVariant(premium_);
      meta.Member("original") = QvVariant(original_);
      const int32_t written = audioFile_->Write(file);
      if (written < 0) return written;
      return QvAssetContainer::WriteImpulseResponse(file.GetBlock(), file.GetLength(), meta, version_, out);
    }
    info.Member("type") = QvVariant(int32_t{7});
    const int32_t written = audioFile_->Write(file);
    if (written < 0) return written;
    out.Assign(file);
    return written;
  } catch (eQvException) {
    return kNoMemory;
  }
}
