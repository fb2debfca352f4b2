// An engine stream over an unbuffered file descriptor that moves data through
// one page buffer. Whole aligned pages go straight between the caller and the
// file; other reads and writes go through the page, which is written back
// when it is dirty and the stream leaves it or is flushed. Beyond the end of
// the file the stream reads zeros.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

enum {
  FIO_PAGE_NOT_LOADED = 0,
  FIO_PAGE_CLEAN = 1,
  FIO_PAGE_DIRTY = 2,
};

struct TorsaCore_Page_Stream {
  TorsaCore_Stream stream;  // ops first: &s->stream is the engine stream
  int32_t fd;               // -1 when closed
  int32_t pageShift;        // page size = 1 << pageShift
  uint64_t pageOffset;      // file offset of the current page
  uint64_t filePointer;     // where the descriptor's file pointer stands
  uint64_t inPage;          // position within the current page
  uint8_t* page;
  uint64_t pageSize;
  uint8_t pageState;  // FIO_PAGE_*
  // The file's length as this stream sees it, so that writing a page back
  // does not pad the file out to a whole page.
  uint64_t fileEnd;
};

// Opens path with open(2) flags (add O_CREAT for a new file; writing needs
// O_RDWR, as a partial page is read before it is changed) and allocates the
// page buffer. O_APPEND is refused: it would send every page to the end.
// -> 0, -3 (null argument, page shift outside 0..30, O_APPEND), -9 (no
// memory) or -21 (cannot be opened, or a directory).
TorsaCore_Result fio_pageOpen(TorsaCore_Page_Stream* s, const char* path, int32_t flags, int32_t pageShift);
// Writes a dirty page back, closes the file and frees the page buffer; the
// record is closed even when the write-back fails.
// -> 0, -4 (not open) or -38 (write-back or close failed).
TorsaCore_Result fio_pageClose(TorsaCore_Page_Stream* s);

// The stream operations. -> bytes read (always length: zeros past the end of
// the file) / bytes written, or -38, -4 (not open), -3.
int64_t fio_pageRead(TorsaCore_Page_Stream* s, void* buffer, uint64_t length);
int64_t fio_pageWrite(TorsaCore_Page_Stream* s, const void* data, uint64_t length);
// whence 1 from the current position, anything else from the start.
// -> 0, or -38 (target before the start or past the largest offset, or a
// failed write-back).
TorsaCore_Result fio_pageSeek(TorsaCore_Page_Stream* s, int64_t offset, int32_t whence);
TorsaCore_Result fio_pageFlush(TorsaCore_Page_Stream* s);

// The steps the operations are made of.
TorsaCore_Result fio_pageSetPosition(TorsaCore_Page_Stream* s, uint64_t position);
// Writes the current page to the file when it is dirty.
TorsaCore_Result fio_pageWriteBack(TorsaCore_Page_Stream* s);
// Reads the current page into the page buffer (a dirty one is written back
// first); the part past the end of the file reads as zeros.
TorsaCore_Result fio_pageLoad(TorsaCore_Page_Stream* s);
// Reads the current page from the file into buffer (pageSize bytes), or
// writes it from data, bypassing the page buffer, which is left not loaded.
// The position does not move.
TorsaCore_Result fio_pageReadWhole(TorsaCore_Page_Stream* s, void* buffer);
TorsaCore_Result fio_pageWriteWhole(TorsaCore_Page_Stream* s, const void* data);
