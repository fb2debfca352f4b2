/*
 * Checks a parsed model description and flattens it into descriptor rows, then prints finished
 * tables as C++ source text. describeModel walks the host groups, the parameters with their links,
 * and last the extra host rows, stopping at the first fault with a message. Its host id checks
 * rest on the group table, which hostGroupLastId also serves to callers. tablesSource does no
 * checking of its own: it prints the rows it is given, so describeModel has to have succeeded on
 * them first.
 */
#include "tools/bundle/descriptor_tables.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace iw::models {

namespace {

// Each host group and the last id in it.
const std::map<uint32_t, uint32_t> kGroupLast = {
    {0x000, 0x3},     {0x100, 0x102},   {0x200, 0x202},   {0x400, 0x404},   {0x500, 0x504},   {0x600, 0x601},
    {0x700, 0x701},   {0x800, 0x80e},   {0x900, 0x902},   {0xa00, 0xa0d},   {0xb00, 0xb01},   {0xc00, 0xc03},
    {0xd00, 0xd00},   {0x1000, 0x1003}, {0x1100, 0x1105}, {0x1200, 0x1208}, {0x1300, 0x1302}, {0x1400, 0x1406},
    {0x1500, 0x1503}, {0x1600, 0x1605}, {0x1700, 0x1705}, {0x1800, 0x1804}, {0x1900, 0x1903}, {0x2000, 0x2007},
    {0x2100, 0x2105}, {0x2200, 0x2205}, {0x2300, 0x2308}, {0x2400, 0x2407}, {0x2500, 0x2508}, {0x2600, 0x2608},
    {0x2700, 0x2706}, {0x2800, 0x280d}, {0x2900, 0x2909}, {0x2a00, 0x2a07}, {0x2b00, 0x2b08}, {0x3000, 0x300c},
    {0x3100, 0x3110}, {0x3200, 0x3210}, {0x3300, 0x330b}, {0x3400, 0x3410},
};

std::string hex(uint32_t id) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%x", id);
  return b;
}

const char* kindName(int32_t k) {
  switch (k) {
    case kBool: return "bool";
    case kInt: return "int";
    case kFloat: return "float";
    default: return "array";
  }
}

// What a converter takes and gives.
bool converterKinds(Converter c, int32_t in, int32_t& out) {
  // out is written even when the input kind is refused, so a caller must test the result before it
  // reads out.
  switch (c) {
    case Converter::kStepToFloat: out = kFloat; return in == kInt;
    case Converter::kNoteValue: out = kInt; return in == kInt;
    case Converter::kToBool: out = kBool; return in == kInt || in == kFloat;
    case Converter::kTrackingMode: out = kInt; return in == kInt;
    case Converter::kFilterSwitch: out = kFloat; return in == kBool;
    case Converter::kAngle: out = kFloat; return in == kInt;
    // Without a converter the kind passes through unchanged, so a link then joins equal kinds
    // only.
    case Converter::kNone: out = in; return true;
  }
  return false;
}

// word holds the raw 32 bits of a range bound, and kind decides how they are read. For an array
// the word is ignored.
std::string valueText(int32_t kind, uint32_t word) {
  char b[64];
  switch (kind) {
    case kBool: std::snprintf(b, sizeof b, "{1, {.b = %u}}", word ? 1u : 0u); break;
    case kInt: std::snprintf(b, sizeof b, "{2, {.i = %d}}", static_cast<int32_t>(word)); break;
    case kFloat: {
      float f = 0;
      std::memcpy(&f, &word, 4);
      char number[32];
      // Nine significant digits bring a finite float back exactly. The word 0x3f800000 prints as
      // "1" and becomes 1.0f below; 0.5 already has its point and gets just the suffix.
      std::snprintf(number, sizeof number, "%.9g", static_cast<double>(f));
      // A literal needs a point or an exponent before its suffix.
      const bool plain = std::strpbrk(number, ".einf") == nullptr;
      std::snprintf(b, sizeof b, "{3, {.f = %s%sf}}", number, plain ? ".0" : "");
      break;
    }
    default: std::snprintf(b, sizeof b, "{6, {.i = 0}}"); break;
  }
  return b;
}

const char* converterEnum(Converter c) {
  switch (c) {
    case Converter::kStepToFloat: return "QvParamConverter::StepToFloat";
    case Converter::kNoteValue: return "QvParamConverter::NoteValue";
    case Converter::kToBool: return "QvParamConverter::ToBool";
    case Converter::kTrackingMode: return "QvParamConverter::TrackingMode";
    case Converter::kFilterSwitch: return "QvParamConverter::FilterSwitch";
    case Converter::kAngle: return "QvParamConverter::Angle";
    case Converter::kNone: break;
  }
  return "QvParamConverter::None";
}

}  // namespace

// The result is wider than an id, so -1 cannot collide with a real one.
int64_t hostGroupLastId(uint32_t group) {
  auto it = kGroupLast.find(group);
  return it == kGroupLast.end() ? -1 : static_cast<int64_t>(it->second);
}

// On failure rows and engineParams keep what was gathered up to the fault, so they are of use only
// after true.
bool describeModel(const ModelFile& m, std::vector<DescriptorRow>& rows, uint32_t& engineParams, std::string& error) {
  rows.clear();
  engineParams = 0;
  auto fail = [&](const std::string& key, const std::string& why) {
    error = m.file + ": " + key + ": " + why;
    return false;
  };
  for (size_t g = 0; g < m.hostGroups.size(); ++g) {
    // A group has a zero low byte and an entry in the table: 0x101 fails the first test, 0x300 the
    // second.
    if ((m.hostGroups[g] & 0xffu) != 0 || hostGroupLastId(m.hostGroups[g]) < 0) {
      return fail("hostGroups[" + std::to_string(g) + "]", hex(m.hostGroups[g]) + " is not a host group");
    }
  }
  // Shared by parameter hosts, links and host rows, so an id may stand once in the whole model,
  // whichever way it is named.
  std::set<uint32_t> seen;
  auto host = [&](uint32_t id, const std::string& key) {
    // For example, 0x1105 falls in group 0x1100 and is its last id, so it passes, while 0x1106 is
    // refused.
    const uint32_t group = id & ~0xffu;
    bool declared = false;
    for (uint32_t g : m.hostGroups) declared = declared || g == group;
    if (!declared) return fail(key, "host id " + hex(id) + " lies outside the model's host groups");
    const int64_t last = hostGroupLastId(group);
    if (last < 0 || id > static_cast<uint32_t>(last)) {
      return fail(key, "host id " + hex(id) + " lies outside its group " + hex(group) + " (last id " +
                           hex(static_cast<uint32_t>(last < 0 ? 0 : last)) + ")");
    }
    if (!seen.insert(id).second) return fail(key, "host id " + hex(id) + " stands twice");
    return true;
  };
  // Counts engine-only rows from 0 again for each model, so their ids are unique within one table,
  // not across tables.
  uint32_t engineOnly = 0;
  for (size_t i = 0; i < m.parameters.size(); ++i) {
    const Parameter& p = m.parameters[i];
    const std::string at = "parameters[" + std::to_string(i) + "]";
    const int32_t index = static_cast<int32_t>(i);
    // The highest used index plus one, not a count of used parameters: if only 0 and 4 are used,
    // this ends at 5.
    if (!p.hosts.empty() || p.engineOnly) engineParams = static_cast<uint32_t>(i + 1);
    for (size_t h = 0; h < p.hosts.size(); ++h) {
      if (!host(p.hosts[h], at + ".host")) return false;
      rows.push_back({p.hosts[h], index, p.kind, p.range, -1, Converter::kNone});
    }
    if (!p.engineOnly) continue;
    // An engine-only array without links is accepted and still gets its row.
    if (p.kind == kArray && !p.links.empty()) return fail(at + ".engineOnly.links", "no host row reaches an array");
    const uint32_t id = kEngineOnlyBase + engineOnly++;
    rows.push_back({id, index, p.kind, p.range, -1, Converter::kNone});
    for (size_t l = 0; l < p.links.size(); ++l) {
      const HostLink& link = p.links[l];
      const std::string lat = at + ".engineOnly.links[" + std::to_string(l) + "]";
      if (!host(link.host, lat)) return false;
      int32_t gives = 0;
      // A bool host row through kFilterSwitch gives a float, so it may feed a float parameter but
      // not an int one.
      if (!converterKinds(p.converter, link.kind, gives) || gives != p.kind) {
        return fail(lat, std::string("the linked kinds differ: a ") + kindName(link.kind) + " host row through " +
                             converterName(p.converter) + " cannot carry a " + kindName(p.kind) + " parameter");
      }
      // The host row keeps its own kind and range and has no engine index; its value finds the
      // parameter through the linked row's id.
      rows.push_back({link.host, -1, link.kind, link.range, static_cast<int32_t>(id), p.converter});
    }
  }
  for (size_t r = 0; r < m.hostRows.size(); ++r) {
    const HostRow& row = m.hostRows[r];
    if (!host(row.host, "hostRows[" + std::to_string(r) + "]")) return false;
    // Neither an engine index nor a link: such a row just describes the host id.
    rows.push_back({row.host, -1, row.kind, row.range, -1, Converter::kNone});
  }
  if (engineParams > 255) return fail("parameters", "a table counts at most 255 engine parameters");
  return true;
}

std::string tablesSource(const std::vector<DescriptorTable>& tables) {
  std::string s;
  s += "// Made by iw_bundle_builder from engine/resources/models at build time.\n";
  s += "#include \"plugin/core/params/model_tables.h\"\n\n";
  s += "namespace {\n\n";
  for (size_t t = 0; t < tables.size(); ++t) {
    const DescriptorTable& table = tables[t];
    s += "// " + table.name + "\n";
    s += "const QvParamDescriptor kRows" + std::to_string(t) + "[] = {\n";
    for (const DescriptorRow& r : table.rows) {
      char head[96];
      std::snprintf(head, sizeof head, "    {static_cast<int32_t>(0x%xu), %d, ", r.paramId, r.engineIndex);
      s += head;
      s += valueText(r.kind, r.range.min) + ", " + valueText(r.kind, r.range.max) + ", " +
           valueText(r.kind, r.range.def) + ", ";
      // Engine-only ids turn negative as int32_t: the first, 0xffff0000, is -65536. Printing them
      // as unsigned hex keeps them recognisable, and -1 still means no link.
      s += (r.linkId == -1 ? std::string("-1") : "static_cast<int32_t>(" + hex(static_cast<uint32_t>(r.linkId)) + "u)");
      s += std::string(", ") + converterEnum(r.converter) + ", {}},\n";
    }
    // C++ allows no array of size zero, so an empty table gets one blank row, while its count
    // below stays 0.
    if (table.rows.empty()) s += "    {},\n";
    s += "};\n\n";
  }
  s += "}  // namespace\n\n";
  s += "const QvModelTable kQvModelTables[] = {\n";
  for (size_t t = 0; t < tables.size(); ++t) {
    const DescriptorTable& table = tables[t];
    // The number in kRows must match the one given in the first loop, so both loops go through
    // tables in the same order.
    s += "    {{" + std::to_string(table.model) + ", " + std::to_string(table.rows.size()) + ", " +
         std::to_string(table.engineParams) + "}, kRows" + std::to_string(t) + "},\n";
  }
  s += "};\n\n";
  s += "const size_t kQvModelTableCount = " + std::to_string(tables.size()) + ";\n";
  return s;
}

}  // namespace iw::models
