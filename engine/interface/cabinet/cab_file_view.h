// A read-only mapping of our own of the file behind bytes a host mapped.
//
// A host that maps the cabinet package from its file hands the engine the
// mapping's bytes, but keeps them only while its instance lives, and the
// grids outlive instances. Mapping the same file region again gives the
// engine the same page-cache pages for as long as it wants them, without a
// copy; several mappings of one file share their pages.
#pragma once

#include <cstdint>

struct CabFileView {
  const uint8_t* base;  // null: no view
  uint64_t length;
};

// When [data, data + size) lies inside one mapping of a regular file, maps
// that region again read-only and -> true, with *mirror at the view's copy
// of data. Bytes from anywhere else (the heap, an anonymous or deleted
// mapping, a file replaced since it was mapped) -> false.
bool cabview_open(const uint8_t* data, uint64_t size, CabFileView* view, const uint8_t** mirror);
void cabview_close(CabFileView* view);
