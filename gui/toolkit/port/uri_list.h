// The text/uri-list format other programs drop files in (RFC 2483): one URI
// a line, CRLF or LF, '#' starting a comment line. Only local files are
// taken; the toolkit's file items are their percent-decoded paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gui/toolkit/core/zq_drag_data.h"

// Adds a file item ('ZQFI', NUL-terminated, the size counting the NUL) for
// each "file://" URI of size bytes of data whose host is empty or
// "localhost". A line with another scheme or host, a bad escape or a NUL
// (written or escaped) is skipped alone. -> the number of items added
int32_t ZqParseUriList(const char* data, size_t size, ZqDragData* payload);
// The exportable file items (export flag, data, a non-zero size) as
// "file://" URIs, each line ending in CRLF. False, with out empty, when
// there are none.
bool ZqWriteUriList(const ZqDragData& payload, std::string* out);
