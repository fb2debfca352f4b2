// QvArklibIFFReader: walks a file of IFF-style chunks (four-character id,
// 32-bit size, body) over an IQvFile. Sizes are little-endian in RIFF files
// and big-endian in IFF files; ids are read big-endian either way.
//
// Every read goes through Read, which refuses to cross the end of the
// innermost open group, so a walk over a group's chunks ends at the group's
// end (kPastGroupEnd) or at the end of the file (-405).
//
// Odd bodies: writers that follow the format put a pad byte after them, some
// writers do not. After an odd body the reader steps over one byte when the
// unpadded position does not start with four printable characters and the
// padded one does, so both kinds of file walk.
#pragma once

#include <cstdint>

#include "foundation/qv_ifile.h"
#include "foundation/qv_stack.h"

class QvArklibIFFReader {
 public:
  // An open group: the position of its id and the position after it.
  struct CONTINFO {
    int64_t start;
    int64_t end;
  };

  // The file stays the caller's and is not closed.
  QvArklibIFFReader(IQvFile* file, bool bigEndian);
  QvArklibIFFReader(const QvArklibIFFReader&) = delete;
  QvArklibIFFReader& operator=(const QvArklibIFFReader&) = delete;

  // n bytes at the current position; kPastGroupEnd, without reading, when
  // they would cross the innermost group's end; a short read gives the
  // file's error, or -405 when it has none.
  int32_t Read(void* buffer, uint64_t n);
  int32_t ReadID(uint32_t& id);
  int32_t ReadU32(uint32_t& value);
  // Outputs are written only on success.
  int32_t ReadHeader(uint32_t* id, uint32_t* size);
  // The header at the current position and, for a group, its form type;
  // all 0 on failure. The position is always restored.
  int32_t PeekHeader(uint32_t* id, uint64_t* size, uint32_t* formType);
  // Enters the group at the current position: -405 for any other chunk.
  int32_t Descend();
  // Descend when the group here has this id and form type, else
  // kUnexpectedGroup.
  int32_t DescendExpect(uint32_t id, uint32_t formType);
  // Leaves the innermost group, moving past its end; -405 with none open.
  int32_t Ascend();
  // The chunk here: its body into buffer, the position after it. -2 when
  // the body is larger than capacity. A failure leaves the position alone.
  int32_t ReadChunk(void* buffer, uint64_t capacity);
  // Moves past the chunk here; a failure leaves the position alone.
  int32_t SkipChunk();

  // The end of the innermost open group, INT64_MAX with none.
  int64_t GetGroupEnd();
  uint32_t GetDepth() const { return groups_.GetCount(); }

 private:
  int32_t Position(int64_t& position);
  int32_t SeekTo(int64_t position);
  bool PrintableAt(int64_t position);
  // The position after a body of size bytes that ends at bodyEnd.
  int32_t MoveAfterBody(int64_t bodyEnd, uint64_t size);

  IQvFile* file_;
  bool bigEndian_;
  QvStack<CONTINFO> groups_;
};
