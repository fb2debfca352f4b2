// How a bound control and its value field are set up for their parameter:
// the int range, the drag resolution, the position and display curves, the
// value text and the text parser, by display type. Continuous for float
// parameters, discrete for int and bool ones; each is applied to the
// control and, when given, its value field, by what each widget is.
#pragma once

#include <cstdint>

class ZqWidget;

// The two mappers, formatter and parser of a float parameter over
// ymin..ymax; the int range comes from the control (a slider's length for
// the log types).
void K47SetUpContinuous(ZqWidget* control, ZqWidget* field, uint32_t displayType, float ymin, float ymax);
// minimum..maximum in steps of one, ten pixels of drag per step.
void K47SetUpDiscrete(ZqWidget* control, ZqWidget* field, uint32_t displayType, int32_t minimum,
                      int32_t maximum);
