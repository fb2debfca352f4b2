// probe values < CASES
//
// Runs the widget's value arithmetic on cases read from stdin, one a line,
// and prints one result line each. Floats travel as the hex of their
// float32 bits, so that nothing is lost in decimal.
//   tofloat VALUE MIN MAX LOW HIGH  -> the linear mapper's float (bits)
//   toint FLOAT MIN MAX LOW HIGH    -> the linear mapper's int
//   fraction VALUE MIN MAX          -> ValueToFraction (bits)
//   format VALUE MIN MAX LOW HIGH   -> FormatValue's text, the linear mapper
//                                      as display mapper
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "gui/toolkit/core/tests/probe/probe.h"
#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_widget.h"

namespace {

float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

uint32_t ToBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float ReadFloat(std::istringstream& in) {
  std::string hex;
  in >> hex;
  return FromBits(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
}

int32_t ReadInt(std::istringstream& in) {
  long long v = 0;
  in >> v;
  return static_cast<int32_t>(v);
}

}  // namespace

int probe_values(int, char**) {
  ZqWidget widget(1, ZqRect(0, 0, 10, 10), ZqColor(), nullptr);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string op;
    in >> op;
    if (op == "tofloat" || op == "format") {
      int32_t value = ReadInt(in);
      const int32_t minimum = ReadInt(in), maximum = ReadInt(in);
      const float low = ReadFloat(in), high = ReadFloat(in);
      if (op == "tofloat") {
        float result = 0;
        ZqLinearValueMapper(true, &value, &result, low, high, minimum, maximum, nullptr, nullptr);
        std::printf("%08" PRIx32 "\n", ToBits(result));
      } else {
        // The range clamps the value the way SetValue does; the cases keep
        // inside it.
        widget.SetRange(minimum, maximum, false);
        widget.SetValue(value, 0, false);
        widget.SetDisplayMapper(ZqLinearValueMapper, low, high);
        char text[kZqValueTextSize];
        widget.FormatValue(text, false);
        std::printf("%s\n", text);
      }
    } else if (op == "toint") {
      float input = ReadFloat(in);
      const int32_t minimum = ReadInt(in), maximum = ReadInt(in);
      const float low = ReadFloat(in), high = ReadFloat(in);
      int32_t value = 0;
      ZqLinearValueMapper(false, &value, &input, low, high, minimum, maximum, nullptr, nullptr);
      std::printf("%" PRId32 "\n", value);
    } else if (op == "fraction") {
      const int32_t value = ReadInt(in), minimum = ReadInt(in), maximum = ReadInt(in);
      widget.SetRange(minimum, maximum, false);
      std::printf("%08" PRIx32 "\n", ToBits(widget.ValueToFraction(value)));
    } else {
      std::fprintf(stderr, "values: unknown case '%s'\n", line.c_str());
      return 1;
    }
  }
  return 0;
}
