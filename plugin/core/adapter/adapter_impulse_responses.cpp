// Impulse responses into the engine's IR slots.
#include <cstring>

#include "foundation/qv_buffer.h"
#include "foundation/qv_digest.h"
#include "foundation/qv_file.h"
#include "foundation/qv_file_system.h"
#include "plugin/core/adapter/engine_table.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/ir/impulse_response.h"

namespace {

// Both layouts are a header followed by four-byte samples; these are the offsets at which the
// samples start.
constexpr uint32_t kBlobHeader = 64;
constexpr uint32_t kLegacyHeader = 40;

// Reads the lowest byte first, one byte at a time, so neither the pointer's alignment nor the
// machine's byte order matters: 01 02 00 00 gives 513. The casts come before the shifts so that a
// high top byte does not shift into the sign of an int.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool HasBlobMagic(const uint8_t* b, uint64_t size) {
  return size >= 8 && std::memcmp(b, "QvIR", 4) == 0 && U32(b + 4) == 1;
}

}  // namespace

// Answers 0 for yes and -1 for no, so the result must not be used as a bool. It looks at the
// header alone; whether the length fits the sample count is checked in LoadIR.
int32_t K47CoreAdapter::IsQvIRBlob(const void* blob, uint64_t size) {
  if (blob == nullptr || size < kBlobHeader) return -1;
  const uint8_t* b = static_cast<const uint8_t*>(blob);
  const uint32_t channels = U32(b + 60);
  return std::memcmp(b, "QvIR", 4) == 0 && (channels == 1 || channels == 2) ? 0 : -1;
}

void K47CoreAdapter::ClearIRSlots() {
  if (handle_ == -1) return;
  const QvEngineTable& engine = QvEngine();
  // No data and a count of zero empty a slot, the same call LoadIR makes for missing data.
  for (int32_t i = 0; i < kIrSlots; ++i) engine.loadIR(handle_, static_cast<uint8_t>(i), 0, 0, nullptr, 0);
}

// Takes either layout, told apart by the first eight bytes, and checks the length before the
// engine sees the samples. Null or empty data clears the slot and leaves info as it is.
int32_t K47CoreAdapter::LoadIR(const void* data, uint64_t size, QvVariant& info, uint8_t slot) {
  if (handle_ == -1) return QvCoreResult::kNoEngineInstance;
  const QvEngineTable& engine = QvEngine();
  if (data == nullptr || size == 0) return QvCoreResult::FromEngine(engine.loadIR(handle_, slot, 0, 0, nullptr, 0));

  const uint8_t* b = static_cast<const uint8_t*>(data);
  uint32_t kind = 0;
  uint64_t count = 0;
  const uint8_t* samples = nullptr;
  if (HasBlobMagic(b, size)) {
    // The magic needs only 8 bytes, so the full header must be confirmed before reading at 56 and
    // 60.
    if (size < kBlobHeader) return kBadIrSize;
    kind = U32(b + 60);
    if (kind != 1 && kind != 2) return kValueRefused;
    count = U32(b + 56);
    // The size must match exactly: 1000 samples make 4064 bytes here and 4040 in the legacy
    // layout. The count is 64 bits wide, so multiplying it by four cannot wrap.
    if (size != kBlobHeader + 4 * count) return kBadIrSize;
    samples = b + kBlobHeader;
  } else {
    if (size < kLegacyHeader) return kBadIrSize;
    count = U32(b + 32);
    kind = b[36];
    if (size != kLegacyHeader + 4 * count) return kBadIrSize;
    samples = b + kLegacyHeader;
  }
  const uint64_t bytes = 4 * count;
  const int32_t r = engine.loadIR(handle_, slot, static_cast<uint8_t>(kind), static_cast<int32_t>(count), samples,
                                  static_cast<size_t>(bytes));
  if (r < 0) return QvCoreResult::FromEngine(r);
  QvString uuid;
  // The digest covers the samples without the header, so the same samples get the same uuid from
  // either layout. It follows the load, so info gets a uuid only for data the engine accepted.
  if (QvDigest::Md5Hex(samples, static_cast<int32_t>(bytes), uuid) < 0) return QvCoreResult::kEngineFault;
  // A dictionary passed in keeps its other members; any other kind of value is replaced.
  if (info.GetType() != kQvVariantDictionary) info.MakeDictionary();
  info.Member("uuid") = QvVariant::FromCString(uuid.CStr());
  return 0;
}

// Reads the file whole, decodes it as WAV, AIFF or asset container, builds an engine blob from the
// result and passes that to LoadIR.
int32_t K47CoreAdapter::LoadIRFile(uint8_t slot, const QvString& path, QvVariant& info) {
  if (!QvFileSystem::FileExists(path)) return kIrFileMissing;
  QvBuffer bytes;
  QvFile file(path);
  const eQvFileError read = file.ReadAll(bytes);
  if (read != kQvFileSuccess) return read;
  const uint8_t* data = bytes.GetBlock();
  const uint64_t size = bytes.GetLength();

  QvImpulseResponse response;
  const QvString name = QvString::Concat(product_, " IR");
  int32_t r = response.LoadMemory(data, size, QvImpulseResponse::kFormatWAV, name, true);
  // User responses may be AIFF files too; the asset container comes last,
  // and its error is the one reported when nothing reads the file.
  if (r < 0 && size >= 4 && std::memcmp(data, "FORM", 4) == 0) {
    r = response.LoadMemory(data, size, QvImpulseResponse::kFormatAIFF, name, true);
  }
  if (r < 0) r = response.Load(data, size, name, true);
  if (r < 0) return r;

  // A stereo file gives its first channel, as the engine form is mono.
  constexpr int32_t kFirstChannel = 0;
  QvBuffer blob;
  if (info.GetType() != kQvVariantDictionary) info.MakeDictionary();
  // The premium flag picks the layout. LoadIR is not told which one it was; it finds out from the
  // blob's first bytes.
  r = response.GetPremium() == 1 ? response.BuildBlob(blob, info, kFirstChannel)
                                 : response.BuildLegacyBlob(blob, info, kFirstChannel);
  if (r < 0) return r;
  // The slot is checked last, so a file that cannot be read or decoded is reported ahead of a bad
  // slot.
  if (slot >= kIrSlots) return QvCoreResult::kBadArgument;
  return LoadIR(blob.GetBlock(), blob.GetLength(), info, slot);
}
