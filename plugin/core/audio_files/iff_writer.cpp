/*
 * Writes chunks straight to the file, keeping in memory only the start position of each open
 * group. BeginGroup pushes that position and writes a zero size; EndGroup pops it, works out the
 * size from the current position and seeks back to fill it in. Groups therefore close innermost
 * first, and the file has to support seeking.
 */
#include "plugin/core/audio_files/iff_writer.h"

#include "plugin/core/base/byte_order.h"

QvArklibIFFWriter::QvArklibIFFWriter(IQvFile* file) : file_(file) {}

int32_t QvArklibIFFWriter::Position(int64_t& position) {
  position = file_->GetPosition();
  const int32_t error = file_->GetLastError();
  if (error < 0) return error;
  return position < 0 ? kQvFileSeekError : 0;
}

int32_t QvArklibIFFWriter::SeekTo(int64_t position) {
  file_->Seek(position, kQvSeekFromStart);
  const int32_t error = file_->GetLastError();
  return error < 0 ? error : 0;
}

int32_t QvArklibIFFWriter::Write(const void* data, uint64_t n) {
  if (n == 0) return 0;
  if (file_->Write(data, n) == n) return 0;
  const int32_t error = file_->GetLastError();
  return error < 0 ? error : 0;
}

int32_t QvArklibIFFWriter::WriteID(uint32_t id) {
  uint8_t bytes[4];
  QvByteOrder::StoreU32BE(bytes, id);
  return Write(bytes, 4);
}

int32_t QvArklibIFFWriter::WriteU32(uint32_t value) {
  uint8_t bytes[4];
  QvByteOrder::StoreU32(bytes, value, bigEndian_);
  return Write(bytes, 4);
}

int32_t QvArklibIFFWriter::WriteChunk(uint32_t id, const void* data, uint64_t size) {
  int32_t result = WriteID(id);
  if (result == 0) result = WriteU32(static_cast<uint32_t>(size));
  if (result == 0) result = Write(data, size);
  // The size field above holds the unpadded count: a 3-byte body is stored with size 3 and takes
  // 12 bytes in the file.
  if (result == 0 && size % 2 != 0) {
    const uint8_t pad = 0;
    result = Write(&pad, 1);
  }
  return result;
}

int32_t QvArklibIFFWriter::BeginGroup(uint32_t id, uint32_t formType) {
  int64_t p = 0;
  int32_t result = Position(p);
  if (result != 0) return result;
  try {
    groupStarts_.Push(p);
  } catch (eQvException) {
    return -2;
  }
  const uint8_t zero[4] = {0, 0, 0, 0};
  result = WriteID(id);
  if (result == 0) result = Write(zero, 4);
  if (result == 0) result = WriteID(formType);
  return result;
}

int32_t QvArklibIFFWriter::EndGroup() {
  int64_t end = 0;
  int32_t result = Position(end);
  if (result != 0) return result;
  const int64_t start = groupStarts_.IsEmpty() ? 0 : groupStarts_.Pop();
  // Fewer than a header's bytes since the start: there is no size field to
  // patch, and writing one would land on what came before.
  if (end - start < 8) return kQvFileWriteError;
  result = SeekTo(start + 4);
  // The 8 bytes of id and size are not counted: a group holding one chunk with a 4-byte body spans
  // 24 bytes and gets 16.
  if (result == 0) result = WriteU32(static_cast<uint32_t>(end - start - 8));
  // Goes back to the end even when the patch failed, so a following chunk does not overwrite the
  // group.
  const int32_t back = SeekTo(end);
  return result != 0 ? result : back;
}
