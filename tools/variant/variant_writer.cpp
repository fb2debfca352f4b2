/*
 * Turns a variant description into the text of a C++ source file that defines one constant record
 * and the function returning it. The small helpers in the unnamed namespace each render one kind
 * of value as a C++ literal, and variantSource appends their results to a single string from top
 * to bottom. Arrays are written before the record, because the record's spans refer to them by
 * name. Nothing is validated here, so the input is expected to have been checked already, and the
 * result is returned rather than written to disk.
 */
#include "tools/variant/variant_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace iw::variant {

namespace {

// Iterating as unsigned char matters: where plain char is signed, a byte such as 0xC3 would be
// negative and print as a long sign-extended octal number instead of \303.
std::string quoted(const std::string& text) {
  std::string s = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c == '\n') {
      s += "\\n";
    } else if (c < 0x20 || c >= 0x7f) {
      // Octal escapes never run on into the next character the way hex ones do.
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", c);
      s += esc;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s + "\"";
}

// Nine significant digits are enough for a finite float to survive the trip through text. An
// integral value needs a decimal point before the suffix, since 1f is no valid literal: 1 becomes
// 1.0f, while 1e-07 already has an exponent and becomes 1e-07f.
std::string floatText(float f) {
  char text[48];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
  std::string s = text;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s + "f";
}

// The type tag decides which union member is read, and the same member is named in the designated
// initializer. An integer 3 gives {2, {.i = 3}}. Other tags give empty braces, which
// value-initialize the field.
std::string valueText(const TorsaCore_Param_Value& v) {
  switch (v.type) {
    case 1:
      return std::string("{1, {.b = ") + (v.value.b != 0 ? "1" : "0") + "}}";
    case 2:
      return "{2, {.i = " + std::to_string(v.value.i) + "}}";
    case 3:
      return "{3, {.f = " + floatText(v.value.f) + "}}";
    default:
      return "{}";
  }
}

std::string hex(uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%xu", id);
  return text;
}

// A name that matches no entry of kFormatterNames gives nullptr rather than an error, so a
// misspelt name has to be caught before this point.
std::string formatterText(const std::string& name) {
  for (const FormatterName& f : kFormatterNames) {
    if (name == f.name) return f.function;
  }
  return "nullptr";
}

// The labels become one string with newlines between them and none at the end. Callers pass the
// result through quoted, which turns each newline into an escape so the literal stays on one
// source line.
std::string joined(const std::vector<std::string>& labels) {
  std::string s;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) s += '\n';
    s += labels[i];
  }
  return s;
}

// An empty list still gets one empty element, because standard C++ has no zero-length arrays. The
// record does not expose that element, since span goes by the list's own count.
void entries(std::string& s, const char* array, const std::vector<Entry>& values) {
  s += std::string("const QvParamEntry ") + array + "[] = {\n";
  for (const Entry& e : values) s += "    {" + hex(e.id) + ", " + valueText(e.value) + "},\n";
  if (values.empty()) s += "    {},\n";
  s += "};\n\n";
}

std::string span(const char* array, size_t count) {
  return count == 0 ? "{}" : std::string("std::span(") + array + ")";
}

}  // namespace

std::string variantSource(const VariantSource& v, const std::string& name) {
  std::string s;
  s += "// Made by iw_variant_compiler from variants/" + name + " at build time.\n";
  s += "#include \"plugin/core/params/param_formatters.h\"\n";
  bool timeFormatter = false;
  // The extra header is included only if some row names the time formatter, so other variants do
  // not depend on it.
  for (const Row& r : v.rows) timeFormatter = timeFormatter || r.formatter == "time";
  if (timeFormatter) s += "#include \"plugin/ulvo_time/time_value_format.h\"\n";
  s += "#include \"plugin/core/params/variant_data.h\"\n\n";
  s += "namespace {\n\n";
  s += "const char* const kExtensions[] = {";
  for (size_t i = 0; i < v.presetExtensions.size(); ++i) s += (i ? ", " : "") + quoted(v.presetExtensions[i]);
  s += "};\n\n";
  s += "const QvParamDef kRows[] = {\n";
  for (const Row& r : v.rows) {
    s += "    {" + hex(r.id) + ", " + quoted(r.name) + ", " + quoted(r.unit) + ", ";
    // Without its own range a row still writes three empty values, which keeps the later
    // positional fields in place.
    s += (r.hasRange ? valueText(r.min) + ", " + valueText(r.max) + ", " + valueText(r.def) : "{}, {}, {}") + ", ";
    s += floatText(static_cast<float>(r.scale)) + ", " + floatText(static_cast<float>(r.offset)) + ", ";
    s += quoted(joined(r.options)) + ", " + formatterText(r.formatter) + "},\n";
  }
  s += "};\n\n";
  entries(s, "kDefaults", v.defaults);
  entries(s, "kNeutral", v.neutral);
  s += "const QvModelName kModelNames[] = {\n";
  for (const ModelName& m : v.modelNames) s += "    {" + std::to_string(m.model) + ", " + quoted(m.name) + "},\n";
  if (v.modelNames.empty()) s += "    {},\n";
  s += "};\n\n";
  s += "const QvFixedModel kFixedModels[] = {\n";
  for (const FixedModel& f : v.fixedModels) {
    // The enabled byte is promoted to int by to_string, so 1 is written as the digit and not as a
    // character.
    s += "    {" + std::to_string(f.position) + ", " + std::to_string(f.model) + ", " + (f.placed ? "true" : "false") +
         ", " + std::to_string(f.enabled) + "},\n";
  }
  if (v.fixedModels.empty()) s += "    {},\n";
  s += "};\n\n";
  s += "const QvAmpGroup kAmpGroups[] = {\n";
  for (const AmpGroup& a : v.ampGroups) s += "    {" + std::to_string(a.model) + ", " + hex(a.group) + "},\n";
  if (v.ampGroups.empty()) s += "    {},\n";
  s += "};\n\n";
  // Both lists share one loop, and the address comparison picks the array name. The 0 in an empty
  // list is only filler, hidden by the empty span below.
  for (const auto* list : {&v.pedalGroups, &v.postGroups}) {
    s += std::string("const uint32_t ") + (list == &v.pedalGroups ? "kPedalGroups" : "kPostGroups") + "[] = {";
    for (size_t i = 0; i < list->size(); ++i) s += (i ? ", " : "") + hex((*list)[i]);
    if (list->empty()) s += "0";
    s += "};\n";
  }
  // These initializers are positional, so their order must follow the members of QvVariantData.
  s += "\nconst QvVariantData kVariant = {\n";
  s += "    " + std::to_string(v.product) + ",\n";
  s += "    " + quoted(v.productName) + ",\n";
  s += "    " + span("kExtensions", v.presetExtensions.size()) + ",\n";
  s += "    " + span("kRows", v.rows.size()) + ",\n";
  s += "    " + span("kDefaults", v.defaults.size()) + ",\n";
  s += "    " + span("kNeutral", v.neutral.size()) + ",\n";
  s += "    " + span("kModelNames", v.modelNames.size()) + ",\n";
  s += "    " + span("kFixedModels", v.fixedModels.size()) + ",\n";
  s += "    " + std::to_string(v.otherPositionModel) + ",\n";
  s += "    " + std::to_string(v.splitPosition) + ",\n";
  s += "    " + std::to_string(v.joinPosition) + ",\n";
  s += "    " + span("kAmpGroups", v.ampGroups.size()) + ",\n";
  s += "    " + span("kPedalGroups", v.pedalGroups.size()) + ",\n";
  s += "    " + span("kPostGroups", v.postGroups.size()) + ",\n";
  s += "};\n\n";
  s += "}  // namespace\n\n";
  // Written after the unnamed namespace closes, so that other translation units can link to it
  // while the data stays internal.
  s += "const QvVariantData& QvVariantRecord() { return kVariant; }\n";
  return s;
}

}  // namespace iw::variant
