// The list a nested subgraph runs, made from the list built from its ports.
// The built list moves signal through chains of wires and terminals, one
// copy per port; much of it lands where nothing reads it before it is
// written again (a join copying in all of a split's channels to read a few,
// the empty positions' wires), or reaches its reader through copies that
// only pass it on. So, in the list as it runs:
//  - a copy whose source was filled by an earlier copy, and neither has
//    changed since, reads from that copy's source instead (a chain of wires
//    becomes copies from its start); a nested list is told which channels
//    its parent filled so before running it, and reads those at the chain's
//    start too;
//  - a block that passes its input as it stands (a gain settled at unity)
//    is a copy of its channels, a clear block a clear, and a sum whose
//    inputs but one are known to hold +0.0 that one plus +0.0 (a move the
//    run does inline, read where the copy that filled it read);
//  - a block that is quiet on +0.0 and stays so, whose inputs all hold
//    +0.0, is a clear; a nested list counts as +0.0 what its parent
//    cleared and left alone before running it;
//  - a block that only reads its input, filled by copies whose sources lie
//    side by side and have not changed since, reads those in place (and
//    where its parent's copies filled them, where those read);
//  - a single move reads the channel that has held its value longest, and
//    a copy of a value plus +0.0 adds +0.0 to that value itself;
//  - a copy of several channels that several copies filled reads each
//    where its filler read it, one copy per run of channels, when that
//    leaves fewer entries once the rest is trimmed;
//  - a copy or a clear keeps only the span of channels something reads
//    before they are written again, and goes when that span is empty;
//  - a copy that an earlier one made already, neither side written since,
//    goes, and copies that go on from each other join.
// Every channel a kept reader takes holds what it held in the built list,
// so the run plays the same bits. Channels outside the subgraph and its
// nested ones count as read after the list; so do its own channels that the
// list reads before writing (they carry from one run to the next). Nothing
// outside a subgraph reads its scratch channels before writing them, as the
// rest assumes. A list whose channels cannot all be told (an alias, a
// channel past the sets' range) runs as built.
#include <cstring>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/graph/graph_channel_sets.h"

using namespace graph_rec;
using namespace graph_int;

namespace {

struct Span {
  uint32_t first = 0;
  uint64_t count = 0;
};

bool copySpans(const TorsaCore_Graph* g, const TorsaCore_Graph_Entry* e, Span* src, Span* dst) {
  src->count = dst->count = e->copy.count;
  return channelOf(g, e->copy.src, e->copy.count, &src->first) && channelOf(g, e->copy.dst, e->copy.count, &dst->first);
}

// The channels an entry writes, the lists nested in it included.
bool writeSet(const TorsaCore_Graph* g, const TorsaCore_Graph_Entry* e, uint32_t depth, GraphChannelSet* out) {
  switch (e->op) {
    case GRAPH_OP_PROCESS: {
      uint32_t in = 0, to = 0;
      uint64_t inCount = 0, outCount = 0;
      if (runsNothing(e) || !blockChannels(g, e->process.ctx, &in, &inCount, &to, &outCount)) return false;
      putRange(out, to, outCount);
      return true;
    }
    case GRAPH_OP_COPY:
    case GRAPH_OP_ADD_ZERO: {
      Span src, dst;
      if (!copySpans(g, e, &src, &dst)) return false;
      putRange(out, dst.first, dst.count);
      return true;
    }
    case GRAPH_OP_ZERO: {
      uint32_t to = 0;
      if (!channelOf(g, e->zero.dst, e->zero.count, &to)) return false;
      putRange(out, to, e->zero.count);
      return true;
    }
    case GRAPH_OP_NESTED: {
      const TorsaCore_Graph_Sub* sub = e->nested.sub;
      if (sub == nullptr || depth + 1 >= GRAPH_MAX_DEPTH) return false;
      for (uint32_t k = 0; k < sub->listCount; ++k) {
        if (!writeSet(g, &sub->list[k], depth + 1, out)) return false;
      }
      return true;
    }
    default: return false;
  }
}

// One entry, walking back: what it writes is dead before it, what it reads
// live; a copy reads only the sources whose destinations are live, every
// destination found live or not before any source counts.
bool walkBack(const TorsaCore_Graph* g, const TorsaCore_Graph_Entry* e, uint32_t depth, GraphChannelSet* live) {
  switch (e->op) {
    case GRAPH_OP_PROCESS: {
      uint32_t in = 0, to = 0;
      uint64_t inCount = 0, outCount = 0;
      if (runsNothing(e) || !blockChannels(g, e->process.ctx, &in, &inCount, &to, &outCount)) return false;
      for (uint64_t c = to; c < to + outCount; ++c) drop(live, static_cast<uint32_t>(c));
      putRange(live, in, inCount);
      return true;
    }
    case GRAPH_OP_COPY:
    case GRAPH_OP_ADD_ZERO: {
      Span src, dst;
      if (!copySpans(g, e, &src, &dst)) return false;
      GraphChannelSet needed{};
      for (uint32_t k = 0; k < dst.count; ++k) {
        if (has(*live, dst.first + k)) put(&needed, k);
      }
      for (uint64_t c = dst.first; c < dst.first + dst.count; ++c) drop(live, static_cast<uint32_t>(c));
      for (uint32_t k = 0; k < src.count; ++k) {
        if (has(needed, k)) put(live, src.first + k);
      }
      return true;
    }
    case GRAPH_OP_ZERO: {
      uint32_t to = 0;
      if (!channelOf(g, e->zero.dst, e->zero.count, &to)) return false;
      for (uint64_t c = to; c < to + e->zero.count; ++c) drop(live, static_cast<uint32_t>(c));
      return true;
    }
    case GRAPH_OP_NESTED: {
      const TorsaCore_Graph_Sub* sub = e->nested.sub;
      if (sub == nullptr || depth + 1 >= GRAPH_MAX_DEPTH) return false;
      for (uint32_t k = sub->listCount; k-- > 0;) {
        if (!walkBack(g, &sub->list[k], depth + 1, live)) return false;
      }
      return true;
    }
    default: return false;
  }
}

// The subgraph's own channels and those of every subgraph nested in it.
bool insideChannels(const TorsaCore_Graph_Sub* sub, uint32_t depth, GraphChannelSet* inside) {
  if (sub->tmpl == nullptr || depth >= GRAPH_MAX_DEPTH) return false;
  const uint64_t count = sub->tmpl[T_CHANNELS];
  if (sub->firstChannel + count > GRAPH_REST_CHANNELS) return false;
  putRange(inside, sub->firstChannel, count);
  for (uint32_t k = 0; k < sub->listCount; ++k) {
    const TorsaCore_Graph_Entry* e = &sub->list[k];
    if (e->op != GRAPH_OP_NESTED) continue;
    // Only its own nested subgraphs: an alias's lies elsewhere.
    if (e->nested.sub == nullptr || graph_parentSub(e->nested.sub) != sub) return false;
    if (!insideChannels(e->nested.sub, depth + 1, inside)) return false;
  }
  return true;
}

bool walkList(const TorsaCore_Graph* g, const TorsaCore_Graph_Entry* list, uint32_t n, uint32_t depth,
              GraphChannelSet* live) {
  for (uint32_t k = n; k-- > 0;) {
    if (!walkBack(g, &list[k], depth, live)) return false;
  }
  return true;
}

// The channels read after the list: all outside, and the inside ones the
// list reads before it writes them, until no more come in.
bool liveAtEnd(const TorsaCore_Graph* g, const TorsaCore_Graph_Sub* sub, GraphChannelSet* out) {
  GraphChannelSet inside{};
  if (!insideChannels(sub, sub->depth, &inside)) return false;
  GraphChannelSet end{};
  for (uint32_t w = 0; w < GRAPH_REST_CHANNELS / 64; ++w) end.bits[w] = ~inside.bits[w];
  for (uint32_t round = 0; round <= GRAPH_REST_CHANNELS; ++round) {
    GraphChannelSet live = end;
    if (!walkList(g, sub->list, sub->listCount, sub->depth, &live)) return false;
    bool grew = false;
    for (uint32_t w = 0; w < GRAPH_REST_CHANNELS / 64; ++w) {
      const uint64_t carried = live.bits[w] & inside.bits[w] & ~end.bits[w];
      if (carried != 0) grew = true;
      end.bits[w] |= carried;
    }
    if (!grew) {
      *out = end;
      return true;
    }
  }
  return false;
}

// Where each of `count` channels from `first` was read by the copy that
// filled it before entry i, when neither has changed since (channels
// filled otherwise are read where they are): -> whether any moved, *ok
// false when a channel cannot be told. With what the parent told (`told`,
// its entryFrom), a channel read so that the list has not written before
// entry i is read where the parent's copy read it, when that has not been
// written either.
bool fillerSources(const TorsaCore_Graph* g, const TorsaCore_Graph_Entry* list, uint32_t i, uint32_t depth,
                   uint32_t first, uint64_t count, uint32_t* origin, bool* ok, const uint8_t* told = nullptr) {
  for (uint32_t k = 0; k < count; ++k) origin[k] = first + k;
  GraphChannelSet open{};
  putRange(&open, first, count);
  GraphChannelSet between{};
  bool moved = false;
  uint32_t j = i;
  for (; j > 0 && anyIn(open, first, count);) {
    --j;
    GraphChannelSet written{};
    if (!writeSet(g, &list[j], depth, &written)) {
      *ok = false;
      return false;
    }
    Span fillSrc, fillDst;
    const bool copy = list[j].op == GRAPH_OP_COPY && copySpans(g, &list[j], &fillSrc, &fillDst) &&
                      (fillSrc.first + fillSrc.count <= fillDst.first || fillDst.first + fillDst.count <= fillSrc.first);
    for (uint32_t k = 0; k < count; ++k) {
      const uint32_t c = first + k;
      if (!has(open, c) || !has(written, c)) continue;
      drop(&open, c);
      if (!copy) continue;
      const uint32_t from = fillSrc.first + (c - fillDst.first);
      if (has(between, from)) continue;
      origin[k] = from;
      moved = true;
    }
    putAll(&between, written);
  }
  bool anyTold = false;
  for (uint32_t k = 0; told != nullptr && k < count; ++k) anyTold = anyTold || told[origin[k]] != 0;
  if (!anyTold) return moved;
  // What the list wrote before entry i, all of it, decides whether a told
  // copy still holds.
  while (j-- > 0) {
    GraphChannelSet written{};
    if (!writeSet(g, &list[j], depth, &written)) {
      *ok = false;
      return false;
    }
    putAll(&between, written);
  }
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t o = origin[k];
    if (told[o] == 0 || has(between, o) || has(between, told[o] - 1u)) continue;
    origin[k] = told[o] - 1u;
    moved = true;
  }
  return moved;
}

// Each copy whose source an earlier copy filled, with neither changed
// since, reads from that copy's source.
bool forwardCopies(const TorsaCore_Graph* g, const TorsaCore_Graph_Sub* sub, TorsaCore_Graph_Entry* list, uint32_t n,
                   uint32_t depth) {
  const uint64_t stride = g->blockBytes / sizeof(float);
  for (uint32_t i = 0; i < n; ++i) {
    TorsaCore_Graph_Entry* e = &list[i];
    if (e->op != GRAPH_OP_COPY && e->op != GRAPH_OP_ADD_ZERO) continue;
    Span src, dst;
    if (!copySpans(g, e, &src, &dst)) return false;
    GraphChannelSet between{};
    bool filled = false;
    for (uint32_t j = i; j-- > 0;) {
      GraphChannelSet written{};
      if (!writeSet(g, &list[j], depth, &written)) return false;
      if (!anyIn(written, src.first, src.count)) {
        putAll(&between, written);
        continue;
      }
      const TorsaCore_Graph_Entry* filler = &list[j];
      Span fillSrc, fillDst;
      if (filler->op == GRAPH_OP_COPY && copySpans(g, filler, &fillSrc, &fillDst) && src.first >= fillDst.first &&
          src.first + src.count <= fillDst.first + fillDst.count &&
          (fillSrc.first + fillSrc.count <= fillDst.first || fillDst.first + fillDst.count <= fillSrc.first)) {
        const uint32_t k = src.first - fillDst.first;
        if (!anyIn(between, fillSrc.first + k, src.count)) e->copy.src = filler->copy.src + k * stride;
      }
      filled = true;
      break;
    }
    // Several channels that several copies filled from channels that
    // follow on from each other (a pair moved one channel at a time).
    if (filled && src.count > 1 && e->copy.src == g->mem.signal + uint64_t{src.first} * stride) {
      bool ok = true;
      uint32_t origin[GRAPH_REST_CHANNELS];
      const bool moved = fillerSources(g, list, i, depth, src.first, src.count, origin, &ok, sub->entryFrom);
      if (!ok) return false;
      bool follows = moved;
      for (uint32_t k = 1; follows && k < src.count; ++k) follows = origin[k] == origin[0] + k;
      if (follows && (origin[0] + src.count <= dst.first || dst.first + dst.count <= origin[0])) {
        e->copy.src = g->mem.signal + uint64_t{origin[0]} * stride;
      }
    }
    // Filled before the list, by a copy in the parent's.
    const uint32_t told = sub->entryFrom[src.first];
    if (filled || told == 0) continue;
    const uint32_t from = told - 1;
    bool follows = from + src.count <= GRAPH_REST_CHANNELS;
    for (uint32_t k = 1; follows && k < src.count; ++k) follows = sub->entryFrom[src.first + k] == told + k;
    const bool apart = from + src.count <= dst.first || dst.first + dst.count <= from;
    if (follows && apart && !anyIn(between, from, src.count)) e->copy.src = g->mem.signal + uint64_t{from} * stride;
  }
  return true;
}

// Each single-channel move reads, of the channels holding the same value
// as its source, the one holding it longest: the join of a split's paths
// reuses its channels, so a value moves on through several before it is
// read, and a chain by channel breaks where one is written again. A value
// is what a channel was given: a block's output, a copy of a value, or a
// value plus +0.0 (the same again when added to already, bit for bit). A
// copy of a value plus +0.0 adds +0.0 itself where the value it was made
// from is still held, so the move that made it may go. A channel its
// parent filled by a copy holds the value of the copy's first source, which
// has held it longer.
bool forwardValues(const TorsaCore_Graph* g, const TorsaCore_Graph_Sub* sub, TorsaCore_Graph_Entry* list, uint32_t n,
                   uint32_t depth) {
  enum : uint32_t { kValues = 1024 };
  const uint64_t stride = g->blockBytes / sizeof(float);
  uint32_t value[GRAPH_REST_CHANNELS];  // what each channel holds now
  uint32_t since[GRAPH_REST_CHANNELS];  // from which entry it holds it
  uint32_t plusZero[kValues] = {};      // a value plus +0.0, when made (0 for not yet)
  bool addedTo[kValues] = {};           // made by adding +0.0
  uint32_t madeFrom[kValues];           // for a value made by adding +0.0: the value it was added to
  uint8_t holders[kValues] = {};        // how many channels hold it
  for (uint32_t c = 0; c < GRAPH_REST_CHANNELS; ++c) {
    value[c] = c;
    since[c] = 0;
    holders[c] = 1;
  }
  // The list's own entries give from 2 on, after what the parent told.
  for (uint32_t c = 0; c < GRAPH_REST_CHANNELS; ++c) {
    const uint32_t told = sub->entryFrom[c];
    if (told == 0 || told - 1u == c || sub->entryFrom[told - 1u] != 0) continue;
    --holders[c];
    ++holders[told - 1u];
    value[c] = told - 1u;
    since[c] = 1;
  }
  uint32_t next = GRAPH_REST_CHANNELS;
  const auto give = [&](uint32_t c, uint32_t v, uint32_t at) {
    --holders[value[c]];
    ++holders[v];
    value[c] = v;
    since[c] = at;
  };
  // Of the channels holding v, other than `besides`, the one holding it
  // longest (`start` when none holds it longer); GRAPH_REST_CHANNELS when
  // start does not hold it and no other does.
  const auto longest = [&](uint32_t v, uint32_t start, uint32_t besides) {
    uint32_t holder = start;
    for (uint32_t c = 0; holders[v] > 0 && c < GRAPH_REST_CHANNELS; ++c) {
      if (value[c] == v && c != besides && (holder == GRAPH_REST_CHANNELS || since[c] < since[holder])) holder = c;
    }
    return holder;
  };
  for (uint32_t i = 0; i < n; ++i) {
    TorsaCore_Graph_Entry* e = &list[i];
    const bool move = e->op == GRAPH_OP_COPY || e->op == GRAPH_OP_ADD_ZERO;
    Span src, dst;
    if (move && !copySpans(g, e, &src, &dst)) return false;
    if (move && src.count == 1 && src.first != dst.first) {
      uint32_t v = value[src.first];
      if (e->op == GRAPH_OP_COPY && addedTo[v]) {
        const uint32_t base = longest(madeFrom[v], GRAPH_REST_CHANNELS, dst.first);
        if (base != GRAPH_REST_CHANNELS) {
          e->op = GRAPH_OP_ADD_ZERO;
          e->copy.src = g->mem.signal + uint64_t{base} * stride;
          give(dst.first, v, i + 2);
          continue;
        }
      }
      const uint32_t holder = holders[v] > 1 ? longest(v, src.first, dst.first) : src.first;
      if (holder != src.first) e->copy.src = g->mem.signal + uint64_t{holder} * stride;
      uint32_t to = v;
      if (e->op == GRAPH_OP_ADD_ZERO && !addedTo[v]) {
        if (plusZero[v] == 0) {
          if (next == kValues) return true;
          addedTo[next] = true;
          madeFrom[next] = v;
          plusZero[v] = next++;
        }
        to = plusZero[v];
      }
      give(dst.first, to, i + 2);
      continue;
    }
    if (e->op == GRAPH_OP_COPY && (src.first + src.count <= dst.first || dst.first + dst.count <= src.first)) {
      // Channels that each hold a value plus +0.0 whose values lie side by
      // side elsewhere (a pair summed beside silence) add +0.0 there.
      uint32_t base = addedTo[value[src.first]] ? longest(madeFrom[value[src.first]], GRAPH_REST_CHANNELS, dst.first)
                                                : GRAPH_REST_CHANNELS;
      if (base != GRAPH_REST_CHANNELS && base + src.count <= GRAPH_REST_CHANNELS &&
          (base + src.count <= dst.first || dst.first + dst.count <= base)) {
        for (uint32_t k = 1; k < src.count; ++k) {
          const uint32_t v = value[src.first + k];
          if (!addedTo[v] || value[base + k] != madeFrom[v]) base = GRAPH_REST_CHANNELS;
        }
      } else {
        base = GRAPH_REST_CHANNELS;
      }
      if (base != GRAPH_REST_CHANNELS) {
        e->op = GRAPH_OP_ADD_ZERO;
        e->copy.src = g->mem.signal + uint64_t{base} * stride;
      }
      for (uint32_t k = 0; k < src.count; ++k) give(dst.first + k, value[src.first + k], i + 2);
      continue;
    }
    GraphChannelSet written{};
    if (!writeSet(g, e, depth, &written)) return false;
    for (uint32_t w = 0; w < GRAPH_REST_CHANNELS / 64; ++w) {
      for (uint64_t bits = written.bits[w]; bits != 0; bits &= bits - 1) {
        if (next == kValues) return true;
        give(w * 64 + static_cast<uint32_t>(__builtin_ctzll(bits)), next++, i + 2);
      }
    }
  }
  return true;
}

// The port whose own block (not an alias's) an entry runs, when the port
// knows where its input channels lie or withInput is false: null otherwise.
TorsaCore_Graph_Port* ownPort(const TorsaCore_Graph_Entry* e, bool withInput) {
  if (e->op != GRAPH_OP_PROCESS || runsNothing(e)) return nullptr;
  TorsaCore_Graph_Port* port = e->process.ctx->self;
  if (port == nullptr || &port->ctx != e->process.ctx || (withInput && port->input == nullptr)) return nullptr;
  return port->kind != nullptr ? port : nullptr;
}

const TorsaCore_Block_Desc* descOf(const TorsaCore_Graph_Port* port) {
  return static_cast<const TorsaCore_Block_Desc*>(port->kind);
}

// The port's own block an entry runs, when it may read its input where it
// lies: null otherwise.
TorsaCore_Graph_Port* inPlaceReader(const TorsaCore_Graph_Entry* e) {
  TorsaCore_Graph_Port* port = ownPort(e, true);
  return port != nullptr && descOf(port)->readsInputOnly ? port : nullptr;
}

// The port's own block an entry runs, when it says whether it passes its
// input: null otherwise.
TorsaCore_Graph_Port* passer(const TorsaCore_Graph_Entry* e) {
  TorsaCore_Graph_Port* port = ownPort(e, true);
  return port != nullptr && descOf(port)->passes != nullptr ? port : nullptr;
}

// The port's own block an entry runs, when, quiet once, it stays quiet
// through its runs and has no rest work: null otherwise.
TorsaCore_Graph_Port* silencer(const TorsaCore_Graph_Entry* e) {
  TorsaCore_Graph_Port* port = ownPort(e, true);
  if (port == nullptr) return nullptr;
  const TorsaCore_Block_Desc* desc = descOf(port);
  return desc->quiet != nullptr && desc->quietHolds && desc->rest == nullptr ? port : nullptr;
}

// The port's own block an entry runs, when it can say it writes +0.0
// whatever it is given: null otherwise.
TorsaCore_Graph_Port* shutter(const TorsaCore_Graph_Entry* e) {
  TorsaCore_Graph_Port* port = ownPort(e, true);
  return port != nullptr && descOf(port)->shut != nullptr ? port : nullptr;
}

// Every block of the list reads its own channels and runs, until found
// otherwise.
void readOwnInputs(const TorsaCore_Graph_Entry* list, uint32_t n) {
  for (uint32_t k = 0; k < n; ++k) {
    if (TorsaCore_Graph_Port* port = inPlaceReader(&list[k])) port->ctx.input = port->input;
    if (TorsaCore_Graph_Port* port = passer(&list[k])) clearFlags(port, GRAPH_PORT_PASSING);
    if (TorsaCore_Graph_Port* port = silencer(&list[k])) clearFlags(port, GRAPH_PORT_SILENCED);
    if (TorsaCore_Graph_Port* port = shutter(&list[k])) clearFlags(port, GRAPH_PORT_SHUT);
  }
}

// A shut block's outputs: -> their count, or 0 when it is not shut here.
uint64_t shutOutputs(const TorsaCore_Graph* g, TorsaCore_Graph_Port* port) {
  uint32_t in = 0, to = 0;
  uint64_t inCount = 0, outCount = 0;
  const TorsaCore_Block_Desc* desc = descOf(port);
  if (!desc->shut(&port->ctx) || !blockChannels(g, &port->ctx, &in, &inCount, &to, &outCount)) return 0;
  return outCount;
}

// The block an entry runs, when its work is plain arithmetic the list can
// do itself: null otherwise.
TorsaCore_Graph_Port* plainBlock(const TorsaCore_Graph_Entry* e) {
  TorsaCore_Graph_Port* port = ownPort(e, false);
  return port != nullptr && descOf(port)->plainWork != TORSACORE_BLOCK_WORK_OWN ? port : nullptr;
}

// The block an entry runs, when every channel it reads holds +0.0 here and
// it is quiet, so that it writes +0.0 and its state stands still until a
// parameter reaches it (graph_retrimPassing); *outCount its outputs. Null
// otherwise.
TorsaCore_Graph_Port* silentOnSilence(const TorsaCore_Graph* g, const TorsaCore_Graph_Entry* e,
                                      const GraphChannelSet& zero, uint64_t* outCount) {
  TorsaCore_Graph_Port* port = silencer(e);
  if (port == nullptr) return nullptr;
  uint32_t in = 0, to = 0;
  uint64_t inCount = 0;
  if (!blockChannels(g, &port->ctx, &in, &inCount, &to, outCount) || inCount == 0 || *outCount == 0) return nullptr;
  for (uint32_t c = in; c < in + inCount; ++c) {
    if (!has(zero, c)) return nullptr;
  }
  const TorsaCore_Block_Desc* desc = descOf(port);
  return desc->quiet(&port->ctx) ? port : nullptr;
}

// A nested list that only this one runs, at one place, is told which
// channels hold +0.0 where it runs, and trimmed again when that changed: a
// join whose other paths its parent cleared then runs as the one path it
// hears. It tells back which it leaves so. An alias links two ports of one
// subgraph, so an aliased subgraph runs from its parent's list alone, once
// for its own port and once for each alias enabled there: it is told only
// while just one of them runs it. -> false when it is not told.
bool toldNested(const TorsaCore_Graph_Sub* sub, const TorsaCore_Graph_Sub* nested) {
  if (nested == nullptr || graph_parentSub(nested) != sub) return false;
  if ((flags(nested->ports[0].owner) & GRAPH_PORT_ALIASED) == 0) return true;
  uint32_t runs = 0;
  for (uint32_t k = 0; k < sub->builtCount && runs < 2; ++k) {
    if (sub->spare[k].op == GRAPH_OP_NESTED && sub->spare[k].nested.sub == nested) ++runs;
  }
  return runs == 1;
}

void tellNested(const TorsaCore_Graph* g, const TorsaCore_Graph_Sub* sub, TorsaCore_Graph_Sub* nested,
                const GraphChannelSet& zero, const uint8_t* from) {
  if (nested == nullptr || graph_parentSub(nested) != sub) return;
  GraphChannelSet told{};
  uint8_t toldFrom[GRAPH_REST_CHANNELS] = {};
  if (toldNested(sub, nested)) {
    told = zero;
    if (from != nullptr) std::memcpy(toldFrom, from, sizeof toldFrom);
  }
  if (std::memcmp(&told, &nested->entryZero, sizeof told) == 0 &&
      std::memcmp(toldFrom, nested->entryFrom, sizeof toldFrom) == 0) {
    return;
  }
  nested->entryZero = told;
  std::memcpy(nested->entryFrom, toldFrom, sizeof toldFrom);
  graph_trimList(g, nested);
  graph_findRest(g, nested);
}

// Which channels hold a copy of which after the entry, the first source of
// a chain of copies: what the entry writes holds no copy it held, nor do
// the channels copied from it.
bool noteCopies(const TorsaCore_Graph* g, const TorsaCore_Graph_Entry* e, uint32_t depth, uint8_t* from) {
  GraphChannelSet written{};
  if (!writeSet(g, e, depth, &written)) return false;
  uint8_t copied[GRAPH_REST_CHANNELS];
  Span src{}, dst{};
  const bool copies = e->op == GRAPH_OP_COPY && copySpans(g, e, &src, &dst) &&
                      (src.first + src.count <= dst.first || dst.first + dst.count <= src.first);
  for (uint32_t k = 0; copies && k < src.count; ++k) {
    const uint32_t c = src.first + k;
    copied[k] = static_cast<uint8_t>((from[c] != 0 ? from[c] - 1u : c) + 1);
  }
  for (uint32_t w = 0; w < GRAPH_REST_CHANNELS / 64; ++w) {
    for (uint64_t bits = written.bits[w]; bits != 0; bits &= bits - 1) {
      from[w * 64 + static_cast<uint32_t>(__builtin_ctzll(bits))] = 0;
    }
  }
  // Most channels hold no copy: eight at a time.
  for (uint32_t c = 0; c < GRAPH_REST_CHANNELS; c += 8) {
    uint64_t eight = 0;
    std::memcpy(&eight, from + c, sizeof eight);
    for (uint32_t k = c; eight != 0 && k < c + 8; ++k) {
      if (from[k] != 0 && has(written, from[k] - 1u)) from[k] = 0;
    }
  }
  for (uint32_t k = 0; copies && k < src.count; ++k) {
    if (!has(written, copied[k] - 1u)) from[dst.first + k] = copied[k];
  }
  return true;
}

// Blocks the list can stand in for. One that passes its input as it
// stands becomes a copy of its channels; a parameter that reaches it trims
// the list again (graph_retrimPassing). A clear becomes a clear. A sum whose
// inputs but one are known to hold +0.0 here (cleared, or copied from a
// clear, and not written since) becomes that one plus +0.0 (which turns a
// -0.0 into +0.0 as the sum did), and a sum of such inputs only a clear.
// The passes after this one then forward, read in place or drop them like
// any other.
bool standIns(const TorsaCore_Graph* g, TorsaCore_Graph_Sub* sub, TorsaCore_Graph_Entry* list, uint32_t n,
              uint32_t depth, GraphChannelSet* zeroAtEnd) {
  GraphChannelSet zero = sub->entryZero;  // channels known to hold +0.0 before entry k
  uint8_t from[GRAPH_REST_CHANNELS];      // channels holding a copy of another before entry k
  std::memcpy(from, sub->entryFrom, sizeof from);
  for (uint32_t k = 0; k < n; ++k) {
    TorsaCore_Graph_Entry& e = list[k];
    if (e.op == GRAPH_OP_NESTED) tellNested(g, sub, e.nested.sub, zero, from);
    uint64_t silentOut = 0;
    TorsaCore_Graph_Port* shutPort = shutter(&e);
    if (shutPort != nullptr && (silentOut = shutOutputs(g, shutPort)) > 0) {
      e.op = GRAPH_OP_ZERO;
      e.zero.count = static_cast<uint32_t>(silentOut);
      e.zero.dst = shutPort->ctx.output;
      setFlags(shutPort, GRAPH_PORT_SHUT);
    } else if (TorsaCore_Graph_Port* port = silentOnSilence(g, &e, zero, &silentOut)) {
      e.op = GRAPH_OP_ZERO;
      e.zero.count = static_cast<uint32_t>(silentOut);
      e.zero.dst = port->ctx.output;
      setFlags(port, GRAPH_PORT_SILENCED);
    } else if (TorsaCore_Graph_Port* port = passer(&e)) {
      const TorsaCore_Block_Desc* desc = descOf(port);
      uint32_t in = 0, to = 0;
      uint64_t inCount = 0, outCount = 0;
      if (desc->passes(&port->ctx) && blockChannels(g, &port->ctx, &in, &inCount, &to, &outCount) &&
          inCount == outCount && outCount > 0) {
        e.op = GRAPH_OP_COPY;
        e.copy.count = static_cast<uint32_t>(outCount);
        e.copy.src = port->input;
        e.copy.dst = port->ctx.output;
        setFlags(port, GRAPH_PORT_PASSING);
      }
    } else if (TorsaCore_Graph_Port* block = plainBlock(&e)) {
      const auto* desc = static_cast<const TorsaCore_Block_Desc*>(block->kind);
      uint32_t in = 0, to = 0;
      uint64_t inCount = 0, outCount = 0;
      if (!blockChannels(g, &block->ctx, &in, &inCount, &to, &outCount)) return false;
      uint32_t heard = 0, last = 0;
      for (uint32_t c = in; c < in + inCount; ++c) {
        if (has(zero, c)) continue;
        ++heard;
        last = c;
      }
      const bool clears = desc->plainWork == TORSACORE_BLOCK_CLEARS ||
                          (desc->plainWork == TORSACORE_BLOCK_SUMS && outCount == 1 && inCount > 0 && heard == 0);
      if (clears && outCount > 0) {
        e.op = GRAPH_OP_ZERO;
        e.zero.count = static_cast<uint32_t>(outCount);
        e.zero.dst = block->ctx.output;
      } else if (desc->plainWork == TORSACORE_BLOCK_SUMS && outCount == 1 && heard == 1) {
        e.op = GRAPH_OP_ADD_ZERO;
        e.copy.count = 1;
        e.copy.src = g->mem.signal + uint64_t{last} * g->blockBytes / sizeof(float);
        e.copy.dst = block->ctx.output;
      }
    }
    if (!noteCopies(g, &e, depth, from)) return false;
    // What is known to hold +0.0 after the entry.
    if (e.op == GRAPH_OP_COPY || e.op == GRAPH_OP_ADD_ZERO) {
      Span src, dst;
      if (!copySpans(g, &e, &src, &dst)) return false;
      GraphChannelSet from{};
      for (uint32_t c = 0; c < src.count; ++c) {
        if (has(zero, src.first + c)) put(&from, c);
      }
      for (uint32_t c = 0; c < dst.count; ++c) {
        if (has(from, c)) {
          put(&zero, dst.first + c);
        } else {
          drop(&zero, dst.first + c);
        }
      }
    } else if (e.op == GRAPH_OP_ZERO) {
      uint32_t to = 0;
      if (!channelOf(g, e.zero.dst, e.zero.count, &to)) return false;
      putRange(&zero, to, e.zero.count);
    } else {
      GraphChannelSet written{};
      if (!writeSet(g, &e, depth, &written)) return false;
      dropAll(&zero, written);
      // What a nested list leaves silent, running or resting.
      if (e.op == GRAPH_OP_NESTED && toldNested(sub, e.nested.sub)) {
        putAll(&zero, e.nested.sub->exitZero);
      }
    }
  }
  *zeroAtEnd = zero;
  return true;
}

// A block that only reads its input, filled by copies whose sources follow
// on from each other and have not changed since, reads those sources: the
// copies are then often read by nobody and go (an output's meters and
// their maximum read the output pair itself). Only a block whose output
// lies apart from its input, where they lie now and where it would read
// them, so that it plays the same bits on the same values.
bool readInPlace(const TorsaCore_Graph* g, const TorsaCore_Graph_Sub* sub, const TorsaCore_Graph_Entry* list, uint32_t n,
                 uint32_t depth) {
  const uint64_t stride = g->blockBytes / sizeof(float);
  uint32_t origin[GRAPH_REST_CHANNELS];
  for (uint32_t i = 0; i < n; ++i) {
    TorsaCore_Graph_Port* port = inPlaceReader(&list[i]);
    if (port == nullptr) continue;
    uint32_t in = 0, to = 0;
    uint64_t inCount = 0, outCount = 0;
    if (!blockChannels(g, &port->ctx, &in, &inCount, &to, &outCount)) return false;
    if (inCount == 0 || (in < to + outCount && to < in + inCount)) continue;
    bool ok = true;
    const bool moved = fillerSources(g, list, i, depth, in, inCount, origin, &ok, sub->entryFrom);
    if (!ok) return false;
    if (!moved) continue;
    bool follows = true;
    for (uint32_t k = 1; follows && k < inCount; ++k) follows = origin[k] == origin[0] + k;
    const uint32_t from = origin[0];
    const bool apartFromOutput = from + inCount <= to || to + outCount <= from;
    if (follows && apartFromOutput) port->ctx.input = g->mem.signal + uint64_t{from} * stride;
  }
  return true;
}

// Copies and clears cut to the span of channels read after them; those
// with none read, and copies onto themselves, go.
uint32_t dropDeadWrites(const TorsaCore_Graph* g, TorsaCore_Graph_Entry* list, uint32_t n, uint32_t depth,
                        GraphChannelSet live) {
  const uint64_t stride = g->blockBytes / sizeof(float);
  for (uint32_t k = n; k-- > 0;) {
    TorsaCore_Graph_Entry* e = &list[k];
    if (e->op == GRAPH_OP_COPY || e->op == GRAPH_OP_ADD_ZERO || e->op == GRAPH_OP_ZERO) {
      const bool copy = e->op != GRAPH_OP_ZERO;
      uint32_t* count = copy ? &e->copy.count : &e->zero.count;
      float** dst = copy ? &e->copy.dst : &e->zero.dst;
      uint32_t first = 0;
      (void)channelOf(g, *dst, *count, &first);  // told by the walks before
      uint32_t lo = *count, hi = 0;
      for (uint32_t c = 0; c < *count; ++c) {
        if (!has(live, first + c)) continue;
        if (lo == *count) lo = c;
        hi = c;
      }
      if (lo == *count || (e->op == GRAPH_OP_COPY && e->copy.src == e->copy.dst)) {
        *count = 0;  // gone; it changed nothing live
        continue;
      }
      if (copy) e->copy.src += lo * stride;
      *dst += lo * stride;
      *count = hi - lo + 1;
    }
    (void)walkBack(g, e, depth, &live);
  }
  uint32_t to = 0;
  for (uint32_t k = 0; k < n; ++k) {
    const TorsaCore_Graph_Entry& e = list[k];
    const bool moves = e.op == GRAPH_OP_COPY || e.op == GRAPH_OP_ADD_ZERO;
    if ((moves && e.copy.count == 0) || (e.op == GRAPH_OP_ZERO && e.zero.count == 0)) continue;
    list[to++] = e;
  }
  return to;
}

// Where each channel a copy reads was read by the copy that filled it, when
// neither has changed since (channels filled otherwise are read where they
// are): -> how many copies it becomes, one per run of channels whose
// sources follow on, or 0 when nothing moves. The pieces read before any
// of them writes only while no source lies where the copy writes.
uint32_t pieceSources(const TorsaCore_Graph* g, const TorsaCore_Graph_Entry* list, uint32_t i, uint32_t depth,
                      uint32_t* origin, bool* ok) {
  Span src, dst;
  if (!copySpans(g, &list[i], &src, &dst)) {
    *ok = false;
    return 0;
  }
  if (src.count < 2) return 0;  // a single channel is forwarded whole
  if (!fillerSources(g, list, i, depth, src.first, src.count, origin, ok)) return 0;
  uint32_t pieces = 1;
  for (uint32_t k = 0; k < src.count; ++k) {
    if (origin[k] >= dst.first && origin[k] < dst.first + dst.count) return 0;
    if (k > 0 && origin[k] != origin[k - 1] + 1) ++pieces;
  }
  return pieces;
}

// Copies of several channels read each from where its filler read it, one
// copy per run, as far as the list has room; *split tells whether any did.
bool splitCopies(const TorsaCore_Graph* g, TorsaCore_Graph_Entry* list, uint32_t* n, uint32_t room, uint32_t depth,
                 bool* split) {
  const uint64_t stride = g->blockBytes / sizeof(float);
  uint32_t origin[GRAPH_REST_CHANNELS];
  for (uint32_t i = 0; i < *n; ++i) {
    if (list[i].op != GRAPH_OP_COPY) continue;
    bool ok = true;
    const uint32_t pieces = pieceSources(g, list, i, depth, origin, &ok);
    if (!ok) return false;
    if (pieces == 0 || *n + pieces - 1 > room) continue;
    const TorsaCore_Graph_Entry whole = list[i];
    std::memmove(&list[i + pieces], &list[i + 1], (*n - i - 1) * sizeof(TorsaCore_Graph_Entry));
    uint32_t k = 0;
    for (uint32_t p = 0; p < pieces; ++p) {
      uint32_t run = 1;
      while (k + run < whole.copy.count && origin[k + run] == origin[k] + run) ++run;
      TorsaCore_Graph_Entry& e = list[i + p];
      e = whole;
      e.copy.count = run;
      e.copy.src = g->mem.signal + uint64_t{origin[k]} * stride;
      e.copy.dst = whole.copy.dst + k * stride;
      k += run;
    }
    *n += pieces - 1;
    i += pieces - 1;
    if (pieces > 1) *split = true;
  }
  return true;
}

// A copy that an earlier one made already, neither its source nor its
// destination written since, goes: -> the entries left.
uint32_t dropRepeats(const TorsaCore_Graph* g, TorsaCore_Graph_Entry* list, uint32_t n, uint32_t depth) {
  uint32_t to = 0;
  for (uint32_t k = 0; k < n; ++k) {
    const TorsaCore_Graph_Entry& e = list[k];
    bool repeat = false;
    Span src, dst;
    if (e.op == GRAPH_OP_COPY && copySpans(g, &e, &src, &dst) &&
        (src.first + src.count <= dst.first || dst.first + dst.count <= src.first)) {
      for (uint32_t j = to; j-- > 0;) {
        const TorsaCore_Graph_Entry& before = list[j];
        if (before.op == GRAPH_OP_COPY && before.copy.src == e.copy.src && before.copy.dst == e.copy.dst &&
            before.copy.count == e.copy.count) {
          repeat = true;
          break;
        }
        GraphChannelSet written{};
        if (!writeSet(g, &before, depth, &written) || anyIn(written, src.first, src.count) ||
            anyIn(written, dst.first, dst.count)) {
          break;
        }
      }
    }
    if (!repeat) list[to++] = e;
  }
  return to;
}

// Copies that the trim left one after the other, going on from each other,
// become one move: -> the entries left.
uint32_t joinCopies(const TorsaCore_Graph* g, TorsaCore_Graph_Entry* list, uint32_t n) {
  uint32_t to = 0;
  for (uint32_t k = 0; k < n; ++k) {
    if (to > 0 && joinCopy(g, &list[to - 1], &list[k])) continue;
    list[to++] = list[k];
  }
  return to;
}

// The last passes, in their order: what nothing reads goes, then repeated
// copies, then the copies left side by side join. -> the entries left.
uint32_t pruneList(const TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub, uint32_t n, const GraphChannelSet& end) {
  n = dropDeadWrites(graph, sub->list, n, sub->depth, end);
  // Values move on through fewer channels once the dead writes are gone,
  // and again once the moves they left unread are gone too.
  for (uint32_t before = n + 1; n < before && forwardValues(graph, sub, sub->list, n, sub->depth);) {
    before = n;
    n = dropDeadWrites(graph, sub->list, n, sub->depth, end);
  }
  n = dropRepeats(graph, sub->list, n, sub->depth);
  return joinCopies(graph, sub->list, n);
}

// The list as built, trimmed: -> false when its channels cannot all be told.
bool trimOnce(const TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub, bool pieces, bool* split, uint32_t* count) {
  uint32_t n = sub->builtCount;
  std::memcpy(sub->list, sub->spare, n * sizeof(TorsaCore_Graph_Entry));
  sub->listCount = n;
  readOwnInputs(sub->list, n);
  *split = false;
  GraphChannelSet zero{};
  if (!standIns(graph, sub, sub->list, n, sub->depth, &zero) || !forwardCopies(graph, sub, sub->list, n, sub->depth) ||
      !readInPlace(graph, sub, sub->list, n, sub->depth)) {
    return false;
  }
  GraphChannelSet end{};
  if (!liveAtEnd(graph, sub, &end)) return false;
  // Only channels outside: the trim may leave its own scratch as it likes.
  GraphChannelSet inside{};
  if (!insideChannels(sub, sub->depth, &inside)) return false;
  for (uint32_t w = 0; w < GRAPH_REST_CHANNELS / 64; ++w) sub->exitZero.bits[w] = zero.bits[w] & ~inside.bits[w];
  sub->listCount = *count = pruneList(graph, sub, n, end);
  if (!pieces) return true;
  // Split in the trimmed list, which has the most room, then trimmed again.
  n = sub->listCount;
  if (!splitCopies(graph, sub->list, &n, sub->portCount, sub->depth, split)) return false;
  if (!*split) return true;
  sub->listCount = n;
  if (!liveAtEnd(graph, sub, &end)) return false;
  sub->listCount = *count = pruneList(graph, sub, n, end);
  return true;
}

}  // namespace

namespace {

// Nested lists first: their parents' trims read them.
void trimTree(const TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub, uint32_t depth) {
  if (depth >= GRAPH_MAX_DEPTH) return;
  for (uint32_t k = 0; k < sub->builtCount; ++k) {
    const TorsaCore_Graph_Entry* e = &sub->spare[k];
    if (e->op == GRAPH_OP_NESTED && e->nested.sub != nullptr && graph_parentSub(e->nested.sub) == sub) {
      trimTree(graph, e->nested.sub, depth + 1);
    }
  }
  graph_trimList(graph, sub);
}

void findRestTree(const TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub, uint32_t depth) {
  if (depth >= GRAPH_MAX_DEPTH) return;
  for (uint32_t k = 0; k < sub->listCount; ++k) {
    const TorsaCore_Graph_Entry* e = &sub->list[k];
    if (e->op == GRAPH_OP_NESTED && e->nested.sub != nullptr && graph_parentSub(e->nested.sub) == sub) {
      findRestTree(graph, e->nested.sub, depth + 1);
    }
  }
  graph_findRest(graph, sub);
}

}  // namespace

void graph_selectTrim(TorsaCore_Graph* graph, bool on) {
  lock(&graph->runLock);
  graph->untrimmed = on ? 0 : 1;
  if (graph->running != nullptr) {
    trimTree(graph, graph->running, 0);
    graph_wakeRest(graph);
    // Parents after their nested subgraphs, as a list build finds them.
    findRestTree(graph, graph->running, 0);
  }
  unlock(&graph->runLock);
}

void graph_trimList(const TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub) {
  if (sub->list == nullptr || sub->spare == nullptr) return;
  const uint32_t n = sub->builtCount;
  if (n > 0) std::memcpy(sub->list, sub->spare, n * sizeof(TorsaCore_Graph_Entry));
  sub->listCount = n;
  readOwnInputs(sub->list, n);
  sub->exitZero = GraphChannelSet{};
  // The root's channels are the engine's inputs and outputs, read outside
  // any list.
  if (graph->untrimmed != 0 || sub->depth == 0 || n == 0) return;
  // Split copies help only where the copies that filled them go, which
  // shows after the whole trim: with them when they leave fewer entries.
  bool split = false;
  uint32_t withPieces = 0, without = 0;
  bool ok = trimOnce(graph, sub, true, &split, &withPieces);
  if (ok && split) {
    ok = trimOnce(graph, sub, false, &split, &without);
    if (ok && withPieces < without) ok = trimOnce(graph, sub, true, &split, &withPieces);
  }
  if (!ok) {
    std::memcpy(sub->list, sub->spare, n * sizeof(TorsaCore_Graph_Entry));
    sub->listCount = n;
    readOwnInputs(sub->list, n);
    sub->exitZero = GraphChannelSet{};
    // A walk that stopped part way told the nested lists after it nothing.
    const GraphChannelSet none{};
    for (uint32_t k = 0; k < n; ++k) {
      if (sub->list[k].op == GRAPH_OP_NESTED) tellNested(graph, sub, sub->list[k].nested.sub, none, nullptr);
    }
  }
}

void graph_retrimAround(TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub, bool widens) {
  TorsaCore_Graph_Sub* top = sub;
  for (TorsaCore_Graph_Sub* s = sub; s != nullptr; s = graph_parentSub(s)) {
    const GraphChannelSet left = s->exitZero;
    graph_trimList(graph, s);
    top = s;
    if (!widens && std::memcmp(&left, &s->exitZero, sizeof left) == 0) break;
  }
  graph_wakeRest(graph);
  for (TorsaCore_Graph_Sub* s = sub;; s = graph_parentSub(s)) {
    graph_findRest(graph, s);
    if (s == top) break;
  }
}

void graph_retrimPassing(TorsaCore_Graph* graph, TorsaCore_Graph_Port* port) {
  const TorsaCore_Block_Desc* desc = descOf(port);
  if (desc == nullptr || port->ctx.self != port || isAlias(port)) return;
  const uint32_t f = flags(port);
  const bool wasShut = (f & GRAPH_PORT_SHUT) != 0;
  const bool shut = desc->shut != nullptr && desc->shut(&port->ctx);
  // A block run as a clear runs again once it is no longer quiet (or
  // shut); while it is, whether it passes does not matter.
  const bool silenced = (f & GRAPH_PORT_SILENCED) != 0;
  if (wasShut && shut) return;
  if (silenced && desc->quiet(&port->ctx)) return;
  const bool cleared = wasShut || silenced;
  const bool was = (f & GRAPH_PORT_PASSING) != 0;
  // Only a list that may run it as a copy or a clear needs trimming again:
  // a block that did not pass and still does not, the usual case, costs a
  // test or two.
  if (!cleared && !shut && (desc->passes == nullptr || was == desc->passes(&port->ctx))) return;
  TorsaCore_Graph_Sub* sub = ownerSub(port);
  if (sub == nullptr || sub->depth == 0 || graph->untrimmed != 0) {
    clearFlags(port, GRAPH_PORT_PASSING | GRAPH_PORT_SILENCED | GRAPH_PORT_SHUT);
    return;
  }
  // A block that shuts while its list runs it as itself (or as a clear)
  // writes what that list plays: it can wait for the worker, which takes
  // every such block of a burst (a preset closing many gains) in one trim
  // of each list. One that comes to pass its input, or shuts after
  // passing, leaves its list reading no more than it did and writing what
  // it wrote, so the lists around it still play what they did: its own is
  // trimmed again, and its parents only while what it leaves silent
  // changes. One that stops passing, or runs again after a clear, may have
  // its list read more, and the lists around it are trimmed again too.
  if (shut && !was) {
    graph_markSettled(graph, port);
    return;
  }
  graph_retrimAround(graph, sub, !shut && (was || cleared));
}
