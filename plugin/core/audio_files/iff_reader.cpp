/*
 * Reads chunk headers and bodies from a file while keeping a stack of the groups entered. Header
 * and body bytes pass through Read, which checks the file's current position against the end of
 * the top group, so that position is state the methods share and PeekHeader has to put it back.
 * Descend peeks at a group's header and pushes the group; Ascend pops it and skips it as one chunk
 * from its start. Failures come back as negative codes, with 0 for success.
 */
#include "plugin/core/audio_files/iff_reader.h"

#include "plugin/core/audio_files/iff_common.h"
#include "plugin/core/base/byte_order.h"

namespace {

// The file's own error, or a read fault when it reports none.
int32_t FileFault(IQvFile* file) {
  const int32_t error = file->GetLastError();
  return error < 0 ? error : kQvFileReadError;
}

// Adds without passing INT64_MAX.
int64_t Advance(int64_t position, uint64_t by) {
  if (by > static_cast<uint64_t>(INT64_MAX - position)) return INT64_MAX;
  return position + static_cast<int64_t>(by);
}

}  // namespace

QvArklibIFFReader::QvArklibIFFReader(IQvFile* file, bool bigEndian) : file_(file), bigEndian_(bigEndian) {}

int32_t QvArklibIFFReader::Position(int64_t& position) {
  position = file_->GetPosition();
  if (position < 0) return FileFault(file_);
  const int32_t error = file_->GetLastError();
  return error < 0 ? error : 0;
}

int32_t QvArklibIFFReader::SeekTo(int64_t position) {
  file_->Seek(position, kQvSeekFromStart);
  const int32_t error = file_->GetLastError();
  return error < 0 ? error : 0;
}

int64_t QvArklibIFFReader::GetGroupEnd() {
  return groups_.IsEmpty() ? INT64_MAX : groups_.Top().end;
}

int32_t QvArklibIFFReader::Read(void* buffer, uint64_t n) {
  int64_t p = 0;
  const int32_t error = Position(p);
  if (error != 0) return error;
  const int64_t limit = GetGroupEnd();
  // The first test guards the subtraction: with p past the limit, limit - p is negative and its
  // cast would become a huge allowance. A read that ends exactly at the limit passes.
  if (p > limit || n > static_cast<uint64_t>(limit - p)) return QvIFF::kPastGroupEnd;
  if (n == 0) return 0;
  if (file_->Read(buffer, n) == n) return 0;
  return FileFault(file_);
}

int32_t QvArklibIFFReader::ReadID(uint32_t& id) {
  uint8_t bytes[4];
  const int32_t result = Read(bytes, 4);
  if (result == 0) id = QvByteOrder::LoadU32BE(bytes);
  return result;
}

int32_t QvArklibIFFReader::ReadU32(uint32_t& value) {
  uint8_t bytes[4];
  const int32_t result = Read(bytes, 4);
  if (result == 0) value = QvByteOrder::LoadU32(bytes, bigEndian_);
  return result;
}

int32_t QvArklibIFFReader::ReadHeader(uint32_t* id, uint32_t* size) {
  uint32_t i = 0;
  uint32_t s = 0;
  int32_t result = ReadID(i);
  if (result == 0) result = ReadU32(s);
  if (result != 0) return result;
  if (id != nullptr) *id = i;
  if (size != nullptr) *size = s;
  return 0;
}

int32_t QvArklibIFFReader::PeekHeader(uint32_t* id, uint64_t* size, uint32_t* formType) {
  int64_t p = 0;
  const int32_t error = Position(p);
  if (error != 0) return error;
  uint32_t i = 0;
  uint32_t s = 0;
  uint32_t f = 0;
  int32_t result = ReadID(i);
  if (result == 0) result = ReadU32(s);
  // The form type counts as part of a group's header, so a group cut off after 8 bytes fails here
  // even when the caller passes no formType.
  if (result == 0 && QvIFF::IsGroup(i)) result = ReadID(f);
  if (result != 0) i = s = f = 0;
  if (id != nullptr) *id = i;
  if (size != nullptr) *size = s;
  if (formType != nullptr) *formType = f;
  // The seek back runs after a failed read too. The read's error is then the one reported; the
  // seek's counts only when the read succeeded.
  const int32_t back = SeekTo(p);
  return result != 0 ? result : back;
}

int32_t QvArklibIFFReader::Descend() {
  int64_t p = 0;
  int32_t result = Position(p);
  if (result != 0) return result;
  uint32_t id = 0;
  uint64_t size = 0;
  result = PeekHeader(&id, &size, nullptr);
  if (result != 0) return result;
  if (!QvIFF::IsGroup(id)) return kQvFileReadError;
  try {
    // The size counts from after the 8 header bytes and includes the form type: a group at 100
    // with size 36 ends at 144. size is 64-bit here, so adding 8 cannot wrap.
    groups_.Push(CONTINFO{p, Advance(p, size + 8)});
  } catch (eQvException) {
    return -2;
  }
  return SeekTo(p + 12);
}

int32_t QvArklibIFFReader::DescendExpect(uint32_t id, uint32_t formType) {
  uint32_t found = 0;
  uint32_t form = 0;
  const int32_t result = PeekHeader(&found, nullptr, &form);
  if (result != 0) return result;
  if (found != id || form != formType) return QvIFF::kUnexpectedGroup;
  return Descend();
}

int32_t QvArklibIFFReader::Ascend() {
  if (groups_.IsEmpty()) return kQvFileReadError;
  // Popping comes first, so the header that SkipChunk reads again is checked against the parent
  // group's end rather than this one's.
  const CONTINFO group = groups_.Pop();
  const int32_t result = SeekTo(group.start);
  if (result != 0) return result;
  return SkipChunk();
}

bool QvArklibIFFReader::PrintableAt(int64_t position) {
  if (SeekTo(position) != 0) return false;
  uint8_t bytes[4];
  if (Read(bytes, 4) != 0) return false;
  for (const uint8_t b : bytes) {
    if (b < 0x20 || b > 0x7E) return false;
  }
  return true;
}

int32_t QvArklibIFFReader::MoveAfterBody(int64_t bodyEnd, uint64_t size) {
  // PrintableAt moves the position, so both ways out seek. An odd body ending at 23, with a zero
  // there and an id at 24, continues at 24. At a group's end neither probe can read four bytes,
  // and the position becomes bodyEnd.
  if (size % 2 != 0 && bodyEnd < INT64_MAX && !PrintableAt(bodyEnd) && PrintableAt(bodyEnd + 1)) {
    return SeekTo(bodyEnd + 1);
  }
  return SeekTo(bodyEnd);
}

int32_t QvArklibIFFReader::ReadChunk(void* buffer, uint64_t capacity) {
  int64_t p = 0;
  int32_t result = Position(p);
  if (result != 0) return result;
  uint32_t size = 0;
  result = ReadHeader(nullptr, &size);
  // Checked before any body byte is read, so buffer is untouched when the body does not fit.
  if (result == 0 && size > capacity) result = -2;
  if (result == 0) result = Read(buffer, size);
  if (result == 0) result = MoveAfterBody(p + 8 + static_cast<int64_t>(size), size);
  if (result != 0) SeekTo(p);
  return result;
}

int32_t QvArklibIFFReader::SkipChunk() {
  int64_t p = 0;
  int32_t result = Position(p);
  if (result != 0) return result;
  uint64_t size = 0;
  result = PeekHeader(nullptr, &size, nullptr);
  if (result == 0) result = MoveAfterBody(Advance(p, size + 8), size);
  if (result != 0) SeekTo(p);
  return result;
}
