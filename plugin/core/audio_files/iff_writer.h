// QvArklibIFFWriter: builds a file of IFF-style chunks over an IQvFile.
// Sizes are little-endian unless the writer is set to big-endian (IFF
// files); ids are written big-endian, so they read in file order.
//
// A chunk with an odd body gets a zero pad byte after it, as the format asks;
// the pad is not counted in the chunk's size but is in the size of the group
// around it.
#pragma once

#include <cstdint>

#include "foundation/qv_ifile.h"
#include "foundation/qv_stack.h"

class QvArklibIFFWriter {
 public:
  // The file stays the caller's and is not closed. Groups left open when
  // the writer goes keep a size of 0.
  explicit QvArklibIFFWriter(IQvFile* file);
  QvArklibIFFWriter(const QvArklibIFFWriter&) = delete;
  QvArklibIFFWriter& operator=(const QvArklibIFFWriter&) = delete;

  // Set before writing anything.
  void SetBigEndian(bool bigEndian) { bigEndian_ = bigEndian; }

  // 0, or the file's error; a short write the file reports no error for
  // counts as done.
  int32_t Write(const void* data, uint64_t n);
  int32_t WriteID(uint32_t id);
  int32_t WriteU32(uint32_t value);
  // id, the low 32 bits of size, the body and, after an odd body, a pad.
  int32_t WriteChunk(uint32_t id, const void* data, uint64_t size);
  // id, a size of 0 that EndGroup patches, the form type.
  int32_t BeginGroup(uint32_t id, uint32_t formType);
  // Patches the innermost group's size to cover everything written since
  // its BeginGroup; with no group open, everything written from the start
  // of the file.
  int32_t EndGroup();

 private:
  int32_t Position(int64_t& position);
  int32_t SeekTo(int64_t position);

  IQvFile* file_;
  bool bigEndian_ = false;
  QvStack<int64_t> groupStarts_;
};
