/*
 * Reads and writes RIFF/WAVE files. Read wraps ReadChunks, which walks the chunks of the RIFF
 * group, lets ParseFormat decode the "fmt " body and ReadInfoList look for a name, and gathers the
 * results in locals. The members take those locals only after the walk has met both a format and a
 * data chunk, so an error code from the walk leaves the object as it was. Samples sit either in
 * data_ or still in the source file, as stream_ describes; GetData brings the latter into memory,
 * and Write calls it first.
 */
#include "plugin/core/audio_files/wav_file.h"

#include <cstring>

#include "plugin/core/audio_files/iff_common.h"
#include "plugin/core/audio_files/iff_reader.h"
#include "plugin/core/audio_files/iff_writer.h"
#include "plugin/core/base/byte_order.h"

namespace {

constexpr uint32_t kWave = QvIFFId("WAVE");
constexpr uint32_t kFmt = QvIFFId("fmt ");
constexpr uint32_t kData = QvIFFId("data");
constexpr uint32_t kInfo = QvIFFId("INFO");
constexpr uint32_t kInam = QvIFFId("INAM");

// The bytes after the first four of the extensible header's SubFormat GUID
// {0000000x-0000-0010-8000-00AA00389B71}, as the file holds them.
constexpr uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Body bytes the file and the enclosing group still hold for a chunk whose
// header starts at position.
uint64_t BytesLeft(QvArklibIFFReader& reader, int64_t position, int64_t fileSize) {
  int64_t end = reader.GetGroupEnd();
  if (end > fileSize) end = fileSize;
  // Tested before the difference is made unsigned, where a negative one would turn into a huge
  // size. With the end at 1000, a header at 900 leaves 92 bytes and one at 995 leaves 0.
  if (position > end - 8) return 0;
  return static_cast<uint64_t>(end - position - 8);
}

// The format of a "fmt " body of size bytes (at least 16), with an
// extensible header turned into the tag it stands for.
int32_t ParseFormat(const uint8_t* body, uint64_t size, QvWAVFile::Format& format) {
  format.tag = QvByteOrder::LoadU16LE(body);
  format.channels = QvByteOrder::LoadU16LE(body + 2);
  format.sampleRate = QvByteOrder::LoadU32LE(body + 4);
  format.byteRate = QvByteOrder::LoadU32LE(body + 8);
  format.blockAlign = QvByteOrder::LoadU16LE(body + 12);
  format.bitsPerSample = QvByteOrder::LoadU16LE(body + 14);
  // No sound has no channels or no rate; the converters would divide by
  // either.
  if (format.channels == 0 || format.sampleRate == 0) return QvIFF::kUnsupported;
  switch (format.tag) {
    case QvWAVFile::kTagPCM:
      return 0;
    case QvWAVFile::kTagFloat:
      // Only 32-bit floats are read; other widths would be taken as 32-bit
      // words and come out as noise.
      return format.bitsPerSample == 32 ? 0 : QvIFF::kUnsupported;
    case QvWAVFile::kTagExtensible: {
      // The extension's length field fills bytes 16 and 17, so a plain 16-byte body must be turned
      // away before it is read. The size - 18 below also relies on this test not to wrap.
      if (size <= 18) return QvIFF::kUnsupported;
      const uint16_t extra = QvByteOrder::LoadU16LE(body + 16);
      // With 22 extra bytes inside the body, size is at least 40, which just covers the last read
      // below: 12 bytes from offset 28.
      if (extra != 22 || extra > size - 18) return QvIFF::kUnsupported;
      // Fewer valid bits than the container holds are refused, such as 24 valid bits in 32-bit
      // samples.
      if (QvByteOrder::LoadU16LE(body + 18) != format.bitsPerSample) return QvIFF::kUnsupported;
      const uint32_t sub = QvByteOrder::LoadU32LE(body + 24);
      if ((sub != QvWAVFile::kTagPCM && sub != QvWAVFile::kTagFloat) ||
          std::memcmp(body + 28, kSubFormatTail, sizeof kSubFormatTail) != 0) {
        return QvIFF::kUnsupported;
      }
      // The cast loses nothing, since sub is 1 or 3 here.
      format.tag = static_cast<uint16_t>(sub);
      return 0;
    }
    default:
      return QvIFF::kUnsupported;
  }
}

// The name in a LIST/INFO chunk at the reader's position, when it has one.
int32_t ReadInfoList(QvArklibIFFReader& reader, IQvFile& file, int64_t fileSize, QvString& name) {
  int32_t result = reader.Descend();
  if (result != 0) return result;
  for (;;) {
    const int64_t p = file.GetPosition();
    uint32_t id = 0;
    uint64_t size = 0;
    // Finding no further header ends the list without an error; the group is then left through
    // Ascend.
    if (p < 0 || reader.PeekHeader(&id, &size, nullptr) != 0) break;
    if (id == kInam) {
      // Checked before allocating, so a false size field can neither ask for a huge buffer nor
      // wrap size + 1.
      if (size > BytesLeft(reader, p, fileSize)) return QvIFF::kBadFile;
      QvBuffer text;
      if (!text.SetLength(size + 1)) return -2;
      result = reader.ReadChunk(text.GetData(), size);
      if (result != 0) return result;
      name.Assign(reinterpret_cast<const char*>(text.GetData()));
    } else {
      result = reader.SkipChunk();
      if (result != 0) return result;
    }
  }
  return reader.Ascend();
}

}  // namespace

int32_t QvWAVFile::GetSampleFormat() const {
  if (format_.tag == kTagPCM) return format_.bitsPerSample == 8 ? kSampleFormatUnsigned : kSampleFormatSigned;
  if (format_.tag == kTagFloat) return kSampleFormatFloat;
  return kSampleFormatUnknown;
}

uint64_t QvWAVFile::GetDataSize() const {
  // Samples in memory come first; otherwise the deferred length answers without touching the file.
  if (data_.GetLength() != 0) return data_.GetLength();
  return stream_.file != nullptr ? stream_.length : 0;
}

const void* QvWAVFile::GetData() {
  stream_.LoadInto(data_);
  return data_.GetData();
}

bool QvWAVFile::SetData(const void* data, uint64_t size) {
  // Without this, a later GetData could still turn to the file's samples instead of the new ones.
  stream_.Drop();
  if (data_.IsLocked() || !data_.SetLength(0)) return false;
  return size == 0 || data_.Append(data, size);
}

int32_t QvWAVFile::Read(IQvFile& file, bool loadData, const QvString& defaultName) {
  try {
    return ReadChunks(file, loadData, defaultName);
  } catch (eQvException) {
    return -2;
  }
}

int32_t QvWAVFile::ReadChunks(IQvFile& file, bool loadData, const QvString& defaultName) {
  QvArklibIFFReader reader(&file, false);
  const int64_t fileSize = file.GetSize();
  if (fileSize < 0) return file.GetLastError() < 0 ? file.GetLastError() : kQvFileReadError;
  if (reader.DescendExpect(QvIFF::kRiff, kWave) != 0) return QvIFF::kBadFile;

  QvString name(defaultName);
  Format format = format_;
  bool formatSeen = false;
  bool dataSeen = false;
  QvBuffer loaded;
  QvAudioDeferredData stream;
  for (;;) {
    const int64_t p = file.GetPosition();
    uint32_t id = 0;
    uint64_t size = 0;
    uint32_t formType = 0;
    if (p < 0 || reader.PeekHeader(&id, &size, &formType) != 0) break;
    const uint64_t left = BytesLeft(reader, p, fileSize);
    int32_t result = 0;
    // Comes before the identifier tests, so an empty "data" chunk does not set dataSeen.
    if (size == 0) {
      // An empty chunk (a "JUNK" placeholder, say) holds nothing to read.
      result = reader.SkipChunk();
    } else if (id == kFmt) {
      if (size > left) return QvIFF::kBadFile;
      QvBuffer body;
      if (!body.SetLength(size)) return -2;
      result = reader.ReadChunk(body.GetData(), size);
      if (result != 0) return result;
      // ParseFormat reads the first 16 bytes without checking size itself.
      if (size < 16) return QvIFF::kBadFile;
      result = ParseFormat(body.GetData(), size, format);
      formatSeen = true;
    } else if (id == kData) {
      if (size > left) return QvIFF::kBadFile;
      dataSeen = true;
      // In either mode a later data chunk replaces an earlier one.
      if (loadData) {
        stream.Drop();
        if (!loaded.SetLength(size)) return -2;
        result = reader.ReadChunk(loaded.GetData(), size);
      } else {
        loaded.SetLength(0);
        // Only a pointer is kept, so file has to stay alive until the deferred samples are loaded.
        stream.file = &file;
        // Steps over the 8-byte chunk header: a chunk at 36 has its samples at 44.
        stream.offset = static_cast<uint64_t>(p) + 8;
        stream.length = size;
        result = reader.SkipChunk();
      }
    } else if (id == QvIFF::kList && formType == kInfo) {
      if (size > left) return QvIFF::kBadFile;
      result = ReadInfoList(reader, file, fileSize, name);
    } else {
      result = reader.SkipChunk();
    }
    if (result != 0) return result;
  }
  // Both chunks must have been met, in either order.
  if (!formatSeen || !dataSeen) return QvIFF::kBadFile;

  format_ = format;
  name_ = name;
  data_ = loaded;
  stream_ = stream;
  return 0;
}

int32_t QvWAVFile::Write(IQvFile& file) {
  // Deferred samples are loaded before the first byte is written, and a null result ends the call
  // with file still untouched.
  const void* data = GetData();
  if (data == nullptr) return -2;
  const uint64_t size = GetDataSize();

  const uint16_t channels = format_.channels;
  const uint16_t bits = format_.bitsPerSample;
  // The 16 format bytes plus a 2-byte extension length, stored as 0.
  uint8_t fmt[18];
  QvByteOrder::StoreU16LE(fmt, format_.tag);
  QvByteOrder::StoreU16LE(fmt + 2, channels);
  QvByteOrder::StoreU32LE(fmt + 4, format_.sampleRate);
  // For 44100 Hz, 16 bits and 2 channels this gives 176400 bytes a second, and the block align
  // below 4.
  QvByteOrder::StoreU32LE(fmt + 8, format_.sampleRate * bits * channels >> 3);
  QvByteOrder::StoreU16LE(fmt + 12, static_cast<uint16_t>(uint32_t{channels} * bits / 8));
  QvByteOrder::StoreU16LE(fmt + 14, bits);
  QvByteOrder::StoreU16LE(fmt + 16, 0);

  QvArklibIFFWriter writer(&file);
  // Each step runs only while result is 0, so the first failure is the code returned. Groups close
  // in reverse order: LIST before RIFF.
  int32_t result = writer.BeginGroup(QvIFF::kRiff, kWave);
  if (result == 0) result = writer.WriteChunk(kFmt, fmt, sizeof fmt);
  if (result == 0) result = writer.WriteChunk(kData, data, size);
  if (result == 0 && !name_.IsEmpty()) {
    result = writer.BeginGroup(QvIFF::kList, kInfo);
    // The extra byte is the terminating zero: a four-byte name makes a five-byte chunk.
    if (result == 0) result = writer.WriteChunk(kInam, name_.CStr(), name_.GetByteLength() + 1);
    if (result == 0) result = writer.EndGroup();
  }
  if (result == 0) result = writer.EndGroup();
  return result;
}
