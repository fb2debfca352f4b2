// The option labels of a host parameter row: one text with the labels
// separated by '\n'. An empty text has no labels; a text ending in '\n' has
// an empty last label.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// -> the number of labels of the text (null counts as empty).
uint32_t QvParamOptionCount(const char* options);

// -> label index of the text, or an empty view past the last.
std::string_view QvParamOptionLabel(const char* options, uint32_t index);

// -> every label, in order, as views into the text.
std::vector<std::string_view> QvSplitParamOptions(const char* options);
