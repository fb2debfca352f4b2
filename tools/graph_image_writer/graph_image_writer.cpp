/*
 * Lays a graph out as one flat array of 32-bit words in which records refer to each other by word
 * index. The work takes two passes. fillSizes goes through the templates from the innermost
 * outwards and sets what each port needs, asking the caller for the sizes of plain blocks. write
 * then copies these needs into the records without checking them, so a successful fillSizes has to
 * come first.
 */
#include "tools/graph_image_writer/graph_image_writer.h"

#include <algorithm>
#include <cstring>

namespace iw::graph_image {

namespace {

// Record lengths in words. The 17 of the header include the root template's 7, in words 8 to 14,
// followed by the count and place of the template table in 15 and 16.
constexpr uint32_t kPortWords = 20;
constexpr uint32_t kTemplateWords = 7;
constexpr uint32_t kResourceWords = 4;
constexpr uint32_t kClauseWords = 3;
constexpr uint32_t kTermWords = 2;
constexpr uint32_t kHeaderWords = 17;

// The engine carves every area on a 16-byte boundary.
uint64_t align16(uint64_t n) { return (n + 15) & ~uint64_t{15}; }

// Type 0x600002 means template 2 of the table. k can be written even when the answer is false, so
// it counts only after true.
bool isSubgraphType(uint32_t type, const std::vector<Template>& table, uint32_t* k) {
  if (type < 0x600000u || type - 0x600000u > 4095) return false;
  *k = type - 0x600000u;
  return *k < table.size();
}

// Sizes templates depth first, writing into their ports in place. state needs one entry per table
// template; the root is not in the table and so has none.
struct Sizer {
  std::vector<Template>& table;
  const BlockSizes& sizes;
  std::vector<int> state;  // per table template: 0 todo, 1 in progress, 2 done

  bool fillTemplate(Template& t) {
    for (Port& p : t.ports) {
      if (!fillPort(p)) return false;
    }
    return true;
  }

  bool doneTemplate(uint32_t k) {
    if (state[k] == 2) return true;
    if (state[k] == 1) return false;  // a cycle
    // Marked before going down, so a template that contains itself through others meets its own
    // mark. After a failure the mark stays, which does no harm because the whole sizing then
    // fails.
    state[k] = 1;
    if (!fillTemplate(table[k])) return false;
    state[k] = 2;
    return true;
  }

  // What a port of subgraph type k needs: the subtree's areas in coefBytes.
  bool subgraphNeeds(uint32_t k, Port& need) {
    if (!doneTemplate(k)) return false;
    const Template& t = table[k];
    uint64_t bytes = 0;
    // The subgraph counts itself. Three ports, one of them a subgraph of three plain blocks, come
    // to 2 subgraphs and 6 ports.
    uint64_t subs = 1, ports = t.ports.size(), res = t.resources.size();
    for (const auto& r : t.resources) bytes += align16(r[0]) + align16(r[1]) + align16(r[2]);
    for (const Port& c : t.ports) {
      // Each area is rounded before it is added, as it is carved separately: 20 and 4 bytes take
      // 32 + 16 = 48, not 32.
      bytes += align16(c.coefBytes) + align16(c.stateBytes) + align16(c.largeBytes);
      subs += c.subgraphs;
      ports += c.ports;
      res += c.resources;
    }
    need.coefBytes = bytes;
    need.stateBytes = 0;
    need.largeBytes = 0;
    need.subgraphs = static_cast<uint32_t>(subs);
    need.ports = static_cast<uint32_t>(ports);
    need.resources = static_cast<uint32_t>(res);
    return true;
  }

  bool ownNeeds(Port& p) {
    if (p.type == 0) {
      p.coefBytes = p.stateBytes = p.largeBytes = 0;
      p.subgraphs = p.ports = p.resources = 0;
      return true;
    }
    uint32_t k = 0;
    // A type in the subgraph range but beyond the table falls through to the caller's lookup.
    if (isSubgraphType(p.type, table, &k)) return subgraphNeeds(k, p);
    std::array<uint64_t, 3> s{};
    if (!sizes(p.type, s)) return false;
    p.coefBytes = s[0];
    p.stateBytes = s[1];
    p.largeBytes = s[2];
    p.subgraphs = p.ports = p.resources = 0;
    return true;
  }

  bool fillPort(Port& p) {
    // Without fits, a port of type 0 keeps the needs it came with; with fits it starts from zero
    // in ownNeeds.
    if (p.fits.empty()) return p.type == 0 || ownNeeds(p);
    if (!ownNeeds(p)) return false;
    // Each area on its own must take the largest: whatever the port becomes
    // carves its areas from the same memory.
    for (uint32_t k : p.fits) {
      Port need;
      if (k >= table.size() || !subgraphNeeds(k, need)) return false;
      // Each need takes its own maximum, so the results may come from different templates: 96 and
      // 160 coefficient bytes give 160, whichever has more ports.
      p.coefBytes = std::max(p.coefBytes, need.coefBytes);
      p.stateBytes = std::max(p.stateBytes, need.stateBytes);
      p.largeBytes = std::max(p.largeBytes, need.largeBytes);
      p.subgraphs = std::max(p.subgraphs, need.subgraphs);
      p.ports = std::max(p.ports, need.ports);
      p.resources = std::max(p.resources, need.resources);
    }
    return true;
  }
};

// Callers keep word indexes, not pointers, because each reserve may move the array. Reserved words
// start as zero, and fields that are not written stay so.
class Emitter {
 public:
  std::vector<uint32_t> w;

  uint32_t here() const { return static_cast<uint32_t>(w.size()); }
  uint32_t reserve(size_t n) {
    uint32_t at = here();
    w.resize(w.size() + n, 0);
    return at;
  }
};

// Fills the 7 words the caller has reserved at "at". The port and resource records are reserved
// first so that each kind lies in one run; the lists they refer to follow behind. portAt receives
// the place of each port's record, in port order.
void writeTemplate(Emitter& e, uint32_t at, const Template& t, std::vector<uint32_t>& portAt) {
  const uint32_t ports = e.reserve(kPortWords * t.ports.size());
  const uint32_t resources = e.reserve(kResourceWords * t.resources.size());
  e.w[at + 0] = 0;
  e.w[at + 1] = t.channels;
  e.w[at + 2] = static_cast<uint32_t>(t.ports.size());
  e.w[at + 3] = ports;
  e.w[at + 4] = static_cast<uint32_t>(t.resources.size());
  e.w[at + 5] = resources;
  e.w[at + 6] = 0;
  for (size_t i = 0; i < t.resources.size(); ++i) {
    const uint32_t r = resources + kResourceWords * static_cast<uint32_t>(i);
    e.w[r + 1] = t.resources[i][0];
    e.w[r + 2] = t.resources[i][1];
    e.w[r + 3] = t.resources[i][2];
  }
  for (size_t i = 0; i < t.ports.size(); ++i) {
    const Port& p = t.ports[i];
    const uint32_t r = ports + kPortWords * static_cast<uint32_t>(i);
    portAt.push_back(r);

    const uint32_t in = e.reserve(p.inputCount);
    // Channels are a consecutive run: a first input of 2 and a count of 3 give 2, 3, 4.
    for (uint32_t c = 0; c < p.inputCount; ++c) e.w[in + c] = p.firstInput + c;
    const uint32_t out = e.reserve(p.outputCount);
    for (uint32_t c = 0; c < p.outputCount; ++c) e.w[out + c] = p.firstOutput + c;
    const uint32_t params = e.reserve(2 * p.params.size());
    for (size_t j = 0; j < p.params.size(); ++j) {
      e.w[params + 2 * j] = p.params[j].first;
      e.w[params + 2 * j + 1] = p.params[j].second;
    }
    const uint32_t clauses = e.reserve(kClauseWords * p.clauses.size());
    for (size_t j = 0; j < p.clauses.size(); ++j) {
      const Clause& c = p.clauses[j];
      const uint32_t terms = e.reserve(kTermWords * c.terms.size());
      for (size_t k = 0; k < c.terms.size(); ++k) {
        // The low bit carries the inversion: bit 5 inverted becomes 11.
        e.w[terms + kTermWords * k] = (c.terms[k].bit << 1) | (c.terms[k].invert ? 1u : 0u);
      }
      const uint32_t cl = clauses + kClauseWords * static_cast<uint32_t>(j);
      // Packed the same way, with the term count above the flag: two terms, inverted, give 5.
      e.w[cl + 0] = (static_cast<uint32_t>(c.terms.size()) << 1) | (c.invert ? 1u : 0u);
      e.w[cl + 1] = terms;
    }

    e.w[r + 0] = static_cast<uint32_t>(i);
    e.w[r + 1] = (static_cast<uint32_t>(p.clauses.size()) << 1) | (p.conditionMode & 1u);
    e.w[r + 2] = clauses;
    e.w[r + 4] = p.terminal;
    e.w[r + 5] = p.canonical < 0 ? static_cast<uint32_t>(i) : static_cast<uint32_t>(p.canonical);
    // A negative canonical makes the port its own, by its index.
    e.w[r + 6] = p.type;
    e.w[r + 7] = p.inputCount;
    e.w[r + 8] = in;
    e.w[r + 9] = p.outputCount;
    e.w[r + 10] = out;
    e.w[r + 11] = static_cast<uint32_t>(p.params.size());
    e.w[r + 12] = params;
    // An empty list still gets an index, that of whatever comes next, so the count decides whether
    // it may be read.
    e.w[r + 13] = static_cast<uint32_t>(p.coefBytes);
    e.w[r + 14] = static_cast<uint32_t>(p.stateBytes);
    e.w[r + 15] = static_cast<uint32_t>(p.largeBytes);
    e.w[r + 16] = p.subgraphs;
    e.w[r + 17] = p.ports;
    e.w[r + 18] = p.resources;
    e.w[r + 19] = p.resource;
  }
}

}  // namespace

// Copies the bits without converting the value: 1.0f becomes 0x3F800000.
uint32_t floatWord(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

bool Writer::fillSizes(const BlockSizes& sizes) {
  Sizer s{table, sizes, std::vector<int>(table.size(), 0)};
  // Covers templates the root does not use as well, so an unknown block or a cycle in one of those
  // also fails the sizing.
  for (uint32_t k = 0; k < table.size(); ++k) {
    if (!s.doneTemplate(k)) return false;
  }
  return s.fillTemplate(root);
}

Image Writer::write() const {
  Emitter e;
  // Reserved first so that the header starts at word 0.
  e.reserve(kHeaderWords);
  const uint32_t a = e.reserve(tableA.size());
  for (size_t i = 0; i < tableA.size(); ++i) e.w[a + i] = tableA[i];
  e.w[1] = static_cast<uint32_t>(tableA.size());
  e.w[2] = a;
  const uint32_t templates = e.reserve(kTemplateWords * table.size());
  e.w[15] = static_cast<uint32_t>(table.size());
  e.w[16] = templates;

  Image img;
  // Entry 0 of the layout is the root, so template k of the table is found at entry k + 1.
  img.layout.templateAt.push_back(8);
  img.layout.portAt.emplace_back();
  writeTemplate(e, 8, root, img.layout.portAt[0]);
  for (size_t k = 0; k < table.size(); ++k) {
    const uint32_t at = templates + kTemplateWords * static_cast<uint32_t>(k);
    img.layout.templateAt.push_back(at);
    img.layout.portAt.emplace_back();
    writeTemplate(e, at, table[k], img.layout.portAt.back());
  }
  img.words = std::move(e.w);
  return img;
}

}  // namespace iw::graph_image
