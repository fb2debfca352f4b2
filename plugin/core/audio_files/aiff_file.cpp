/*
 * Reads and writes AIFF sound files, keeping the samples in memory order while the file holds them
 * big-endian. Read gathers everything in locals and replaces the members only at the end, so a
 * failed read leaves the object as it was. The samples are either loaded at once or noted as a
 * range of the file, which GetData fetches and swaps on first use. Write goes through GetData as
 * well, so it serves both cases.
 */
#include "plugin/core/audio_files/aiff_file.h"

#include <cstring>

#include "plugin/core/audio_files/iff_common.h"
#include "plugin/core/audio_files/iff_reader.h"
#include "plugin/core/audio_files/iff_writer.h"
#include "plugin/core/base/byte_order.h"

namespace {

constexpr uint32_t kAiff = QvIFFId("AIFF");
constexpr uint32_t kComm = QvIFFId("COMM");
constexpr uint32_t kSsnd = QvIFFId("SSND");
constexpr uint32_t kName = QvIFFId("NAME");
// Channels (2 bytes), frame count (4), bits per sample (2) and the extended-float rate (10).
constexpr uint32_t kCommSize = 18;

// Room for a chunk's body after its 8-byte header, up to the end of the group or of the file,
// whichever comes first. With the end at 100, a header at 80 leaves 12 bytes and one at 95 leaves
// 0. The early return keeps a negative difference from turning into a huge unsigned size.
uint64_t BytesLeft(QvArklibIFFReader& reader, int64_t position, int64_t fileSize) {
  int64_t end = reader.GetGroupEnd();
  if (end > fileSize) end = fileSize;
  if (position > end - 8) return 0;
  return static_cast<uint64_t>(end - position - 8);
}

// Read and Write both refuse other widths, so SwapSize needs to know only these three; its 0 for 8
// bits means that there is nothing to swap.
bool Writable(int16_t bits) {
  return bits == 8 || bits == 16 || bits == 32;
}

// The word size whose byte order differs between file and memory.
uint32_t SwapSize(int16_t bits) {
  return bits == 16 ? 2 : bits == 32 ? 4 : 0;
}

// rate as an 80-bit extended float: sign 0, biased exponent, then the
// mantissa with its explicit leading 1; 0 as all zeros.
void EncodeRate(uint32_t rate, uint8_t out[10]) {
  std::memset(out, 0, 10);
  if (rate == 0) return;
  // The position of the highest set bit; __builtin_clz is undefined for 0, hence the return above.
  // For 44100 (0xAC44) top is 15, the exponent 16398 (0x400E), and the mantissa starts with the
  // bytes AC 44.
  const int top = 31 - __builtin_clz(rate);
  QvByteOrder::StoreU16BE(out, static_cast<uint16_t>(16383 + top));
  const uint64_t mantissa = static_cast<uint64_t>(rate) << (63 - top);
  QvByteOrder::StoreU32BE(out + 2, static_cast<uint32_t>(mantissa >> 32));
  QvByteOrder::StoreU32BE(out + 6, static_cast<uint32_t>(mantissa));
}

// Reads the rate from the exponent's low byte and the top 32 mantissa bits,
// rounding on the last bit shifted out: exact for every integer rate the
// exponent's high byte 0x40 covers, and for 1.
uint32_t DecodeRate(const uint8_t in[10]) {
  const uint32_t mantissa = QvByteOrder::LoadU32BE(in + 2);
  // The subtraction wraps within a byte on purpose. For 44100 the low byte is 14, the shift 16,
  // and 0xAC440000 >> 16 gives 44100. For a rate of 1 the low byte is 255, which wraps to a shift
  // of 31 and gives 1.
  const uint32_t shift = static_cast<uint8_t>(30 - in[1]);
  // Handled apart because the rounding below would otherwise shift by shift - 1, which wraps.
  if (shift == 0) return mantissa;
  if (shift >= 32) return 0;
  return (mantissa >> shift) + (mantissa >> (shift - 1) & 1);
}

// Whether the 80-bit rate is a real one DecodeRate reads as it stands: a
// positive finite value from 1 up to below 2^32, normalised. Zero, NaN,
// infinity, negative or huge values would read as a few hertz or none.
bool IsPlausibleRate(const uint8_t rate[10]) {
  const uint16_t signAndExponent = QvByteOrder::LoadU16BE(rate);
  if ((signAndExponent & 0x8000u) != 0) return false;
  const uint16_t exponent = signAndExponent & 0x7fffu;
  if (exponent < 16383 || exponent > 16383 + 31 || (rate[2] & 0x80u) == 0) return false;
  return DecodeRate(rate) >= 1;
}

}  // namespace

QvAIFFFile::QvAIFFFile() : common_{1, 0, 16, {}} {
  EncodeRate(44100, common_.sampleRate);
}

uint32_t QvAIFFFile::GetSampleRate() const {
  return DecodeRate(common_.sampleRate);
}

void QvAIFFFile::SetSampleRate(uint32_t rate) {
  EncodeRate(rate, common_.sampleRate);
}

// Samples in memory take precedence over a range still waiting in the file, so the size is known
// without loading anything.
uint64_t QvAIFFFile::GetDataSize() const {
  if (data_.GetLength() != 0) return data_.GetLength();
  return stream_.file != nullptr ? stream_.length : 0;
}

const void* QvAIFFFile::GetData() {
  // Only bytes that have just come from the file are swapped. Samples already in data_ are in
  // memory order, and a second swap would undo the first.
  if (stream_.LoadInto(data_)) {
    QvByteOrder::SwapWords(data_.GetData(), data_.GetLength(), SwapSize(common_.bitsPerSample));
  }
  return data_.GetData();
}

// Expects samples in memory order, since Write swaps them. The deferred range is dropped first, so
// it is gone even when a locked buffer makes the call fail.
bool QvAIFFFile::SetData(const void* data, uint64_t size) {
  stream_.Drop();
  if (data_.IsLocked() || !data_.SetLength(0)) return false;
  return size == 0 || data_.Append(data, size);
}

int32_t QvAIFFFile::Read(IQvFile& file, bool loadData, const QvString& defaultName) {
  try {
    return ReadChunks(file, loadData, defaultName);
  } catch (eQvException) {
    return -2;
  }
}

int32_t QvAIFFFile::ReadChunks(IQvFile& file, bool loadData, const QvString& defaultName) {
  QvArklibIFFReader reader(&file, true);
  const int64_t fileSize = file.GetSize();
  if (fileSize < 0) return file.GetLastError() < 0 ? file.GetLastError() : kQvFileReadError;
  if (reader.DescendExpect(QvIFF::kForm, kAiff) != 0) return QvIFF::kBadFile;

  QvString name(defaultName);
  Common common = common_;
  bool commonSeen = false;
  bool soundSeen = false;
  QvBuffer loaded;
  QvAudioDeferredData stream;
  for (;;) {
    const int64_t p = file.GetPosition();
    uint32_t id = 0;
    uint64_t size = 0;
    // The normal way out of the loop: no further header can be read. Whether the file held enough
    // is decided after the loop.
    if (p < 0 || reader.PeekHeader(&id, &size, nullptr) != 0) break;
    const uint64_t left = BytesLeft(reader, p, fileSize);
    int32_t result = 0;
    if (id == kComm) {
      if (size > left) return QvIFF::kBadFile;
      if (size != kCommSize) return QvIFF::kUnsupported;
      uint8_t body[kCommSize];
      result = reader.ReadChunk(body, sizeof body);
      if (result != 0) return result;
      common.channels = static_cast<int16_t>(QvByteOrder::LoadU16BE(body));
      common.sampleFrames = QvByteOrder::LoadU32BE(body + 2);
      common.bitsPerSample = static_cast<int16_t>(QvByteOrder::LoadU16BE(body + 6));
      std::memcpy(common.sampleRate, body + 8, 10);
      if (!Writable(common.bitsPerSample)) return QvIFF::kUnsupported;
      // The count is read as signed, so this refuses 0 as well as anything above 32767.
      if (common.channels < 1 || !IsPlausibleRate(common.sampleRate)) return QvIFF::kUnsupported;
      commonSeen = true;
    } else if (id == kSsnd) {
      if (size > left) return QvIFF::kBadFile;
      // The body opens with the offset and block-size words.
      if (size < 8) return QvIFF::kUnsupported;
      uint8_t words[8];
      result = reader.ReadHeader(nullptr, nullptr);
      if (result == 0) result = reader.Read(words, sizeof words);
      if (result != 0) return result;
      const uint32_t offset = QvByteOrder::LoadU32BE(words);
      if (offset > size - 8) return QvIFF::kUnsupported;
      // Skips the 8-byte chunk header, the two words and the offset. A chunk at 54 with size 4008
      // and offset 0 has its samples at 70, 4000 bytes long.
      const uint64_t at = static_cast<uint64_t>(p) + 16 + offset;
      const uint64_t length = size - 8 - offset;
      if (loadData) {
        stream.Drop();
        if (!loaded.SetLength(length)) return -2;
        file.Seek(static_cast<int64_t>(at), kQvSeekFromStart);
        result = file.GetLastError();
        if (result == 0 && length != 0) result = reader.Read(loaded.GetData(), length);
      } else {
        loaded.SetLength(0);
        // Only the place is recorded, so the caller must keep the file alive until GetData has
        // fetched the samples or SetData has dropped the range.
        stream.file = &file;
        stream.offset = at;
        stream.length = length;
      }
      if (result == 0) {
        // Back to the chunk's header, so that SkipChunk moves over the whole chunk no matter how
        // much of it was read.
        file.Seek(p, kQvSeekFromStart);
        result = file.GetLastError();
      }
      if (result == 0) result = reader.SkipChunk();
      soundSeen = true;
    } else if (id == kName) {
      if (size > left) return QvIFF::kBadFile;
      QvBuffer text;
      if (!text.SetLength(size + 1)) return -2;
      result = reader.ReadChunk(text.GetData(), size);
      if (result == 0) name.Assign(reinterpret_cast<const char*>(text.GetData()));
    } else {
      result = reader.SkipChunk();
    }
    if (result != 0) return result;
  }
  if (!commonSeen || !soundSeen) return QvIFF::kBadFile;

  // The words are turned round only now: "SSND" may come before the "COMM"
  // that gives their size.
  QvByteOrder::SwapWords(loaded.GetData(), loaded.GetLength(), SwapSize(common.bitsPerSample));
  common_ = common;
  name_ = name;
  data_ = loaded;
  stream_ = stream;
  return 0;
}

int32_t QvAIFFFile::Write(IQvFile& file) {
  if (!Writable(common_.bitsPerSample)) return QvIFF::kUnsupported;
  // Brings deferred samples into memory first; the size is asked afterwards so that it describes
  // that same block.
  const void* data = GetData();
  if (data == nullptr) return -2;
  const uint64_t size = GetDataSize();

  // Other readers take the frame count, not the chunk size, as the length.
  const uint64_t frameBytes =
      static_cast<uint64_t>(static_cast<uint16_t>(common_.channels)) * (common_.bitsPerSample / 8);
  // Stereo with 16 bits has 4 bytes a frame, so 4000 bytes make 1000 frames. Bytes of an
  // incomplete last frame are not counted, though they are still written. A channel count of 0
  // gives 0 frames instead of a division by zero.
  uint64_t frames = frameBytes != 0 ? size / frameBytes : 0;
  if (frames > UINT32_MAX) frames = UINT32_MAX;
  uint8_t comm[kCommSize];
  QvByteOrder::StoreU16BE(comm, static_cast<uint16_t>(common_.channels));
  QvByteOrder::StoreU32BE(comm + 2, static_cast<uint32_t>(frames));
  QvByteOrder::StoreU16BE(comm + 6, static_cast<uint16_t>(common_.bitsPerSample));
  std::memcpy(comm + 8, common_.sampleRate, 10);

  QvBuffer sound;
  if (size > UINT64_MAX - 8 || !sound.SetLength(size + 8)) return -2;
  uint8_t* block = sound.GetData();
  // The swap works on a copy, so data_ stays in memory order and can be used or written again.
  std::memcpy(block + 8, data, size);
  QvByteOrder::SwapWords(block + 8, size, SwapSize(common_.bitsPerSample));

  QvArklibIFFWriter writer(&file);
  writer.SetBigEndian(true);
  // Each step runs only if those before it succeeded, so the first failure is the one returned,
  // and the group is closed only after all its chunks are written.
  int32_t result = writer.BeginGroup(QvIFF::kForm, kAiff);
  if (result == 0) result = writer.WriteChunk(kComm, comm, sizeof comm);
  if (result == 0 && !name_.IsEmpty()) result = writer.WriteChunk(kName, name_.CStr(), name_.GetByteLength());
  if (result == 0) result = writer.WriteChunk(kSsnd, block, size + 8);
  if (result == 0) result = writer.EndGroup();
  return result;
}
