// What the web client's debug lines may show of URLs and parameters: the
// values of the secrets ("apikey", "token", "usid") become "<redacted>".
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

// The most bytes of a reply a "DATA:" line shows.
constexpr uint64_t kRwWebMaxLoggedData = 1024;

// A URL with the secrets of its query redacted.
QvString RwWebRedactQuery(const QvString& url);
// A query string ("a=1&b=2") with its secrets redacted.
QvString RwWebRedactParameters(const QvString& query);
