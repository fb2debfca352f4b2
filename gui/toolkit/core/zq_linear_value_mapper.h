// A ready value mapper that callers may install as a widget's position or
// display mapper: minimum..maximum onto low..high in a straight line, in
// float arithmetic. Back from a float it rounds half away from zero.
#pragma once

#include <cstdint>

class ZqWidget;

// toFloat: *result = (*value - minimum) / (maximum - minimum) * (high - low)
// + low. Otherwise *value = minimum + round((*result - low) / (high - low) *
// (maximum - minimum)), held to int32. An empty range on either side maps
// to its start, so that no NaN reaches a drawing.
void ZqLinearValueMapper(bool toFloat, int32_t* value, float* result, float low, float high, int32_t minimum,
                         int32_t maximum, ZqWidget* widget, void* userData);
