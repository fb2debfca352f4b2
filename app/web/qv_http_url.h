// The parts of a request URL that decide where a request goes. Only http and
// https URLs with a host name count; anything else is not a request URL.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

// The longest host name a request connects to.
constexpr uint32_t kQvHttpMaxHostLength = 255;

struct QvHttpUrl {
  bool secure = false;  // https
  QvString host;
  uint32_t port = 0;  // the URL's port, or 80 and 443 when it names none
  QvString full;      // the URL as the transfer sends it
};

// False, with url untouched, for text that does not parse, a scheme other
// than http or https, no host or a host longer than kQvHttpMaxHostLength.
bool QvParseHttpUrl(const QvString& text, QvHttpUrl& url);
