// Shortening a path to a width by putting "..." in place of its middle
// components: the first and last non-empty ones stay as long as they can.
// Paths split at both '\' and '/'; the shortened text is joined with the
// first separator the path uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class ZqDrawContext;

// The first candidate that measures less than available on the font
// selected in context; false (shortened left empty) when none does.
bool ZqShortenPath(ZqDrawContext& context, std::string_view path, int32_t available, std::string* shortened);
