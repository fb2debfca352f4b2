// A subgraph at rest skips its run: when every channel it reads from outside
// holds only +0.0 and every block in it says that such input leaves it where
// it is (its quiet callback), the run would write only +0.0 and change no
// state but the blocks' rest callbacks', so those run alone and the channels
// it writes outside itself are cleared. The second DSP of a one-DSP preset
// plays this way: its input is muted and its output stages meter silence.
//
// What the subgraph reads from outside and writes outside is found once per
// list build, over the subgraph and every subgraph nested in it, in the
// order the lists run. Channels of the subgraph and of those nested in it
// are their own scratch: a skipped run leaves there what the last run left,
// which nothing outside reads before writing.
#include <atomic>
#include <cstring>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/graph/graph_channel_sets.h"
#include "engine/runtime/graph/graph_internal.h"
#include "engine/runtime/graph/graph_records.h"

using namespace graph_rec;
using namespace graph_int;

namespace {

std::atomic<bool> g_restOff{false};

// The channels a list writes, and the channels it needs from before it ran:
// those its readers take before anything in it writes them. The list is
// walked back to front with every channel outside the subgraph live at its
// end; a copy counts as a reader only while its destination is live, so a
// copy nothing reads brings nothing in.
struct Walk {
  GraphChannelSet written;
  GraphChannelSet scratch;  // nested subgraphs' own channels
  GraphChannelSet live;
  GraphChannelSet read;  // made live by a reader at some point
  bool ok;
};

bool anyLive(const Walk& w, uint32_t first, uint64_t n) { return anyIn(w.live, first, n); }

// One entry, walking back: what it writes is dead before it, what it reads
// live.
void writes(Walk* w, uint32_t first, uint64_t n) {
  for (uint64_t c = first; c < first + n; ++c) {
    put(&w->written, static_cast<uint32_t>(c));
    drop(&w->live, static_cast<uint32_t>(c));
  }
}

void reads(Walk* w, uint32_t first, uint64_t n) {
  for (uint64_t c = first; c < first + n; ++c) {
    put(&w->live, static_cast<uint32_t>(c));
    put(&w->read, static_cast<uint32_t>(c));
  }
}

// A block entry's channels, when its block can say it is quiet.
bool quietBlockChannels(const TorsaCore_Graph* g, const TorsaCore_Block_Ctx* ctx, uint32_t* in, uint64_t* inCount,
                        uint32_t* out, uint64_t* outCount) {
  if (!blockChannels(g, ctx, in, inCount, out, outCount)) return false;
  return static_cast<const TorsaCore_Block_Desc*>(ctx->self->kind)->quiet != nullptr;
}

void walkBack(const TorsaCore_Graph* g, const TorsaCore_Graph_Sub* sub, uint32_t depth, Walk* w) {
  for (uint32_t k = sub->listCount; k-- > 0 && w->ok;) {
    const TorsaCore_Graph_Entry* e = &sub->list[k];
    uint32_t from = 0, to = 0;
    switch (e->op) {
      case GRAPH_OP_PROCESS: {
        uint64_t inCount = 0, outCount = 0;
        if (runsNothing(e) || !quietBlockChannels(g, e->process.ctx, &from, &inCount, &to, &outCount)) {
          w->ok = false;
          break;
        }
        // Blocks report as well as write, so every block's input counts.
        writes(w, to, outCount);
        reads(w, from, inCount);
        break;
      }
      case GRAPH_OP_COPY:
      case GRAPH_OP_ADD_ZERO: {
        if (!channelOf(g, e->copy.src, e->copy.count, &from) || !channelOf(g, e->copy.dst, e->copy.count, &to)) {
          w->ok = false;
          break;
        }
        // Channel by channel: a copy of several reads only the sources
        // whose destinations are live. It moves them all at once, so every
        // destination is found live or not before any source is counted.
        GraphChannelSet needed{};
        for (uint32_t k = 0; k < e->copy.count; ++k) {
          if (anyLive(*w, to + k, 1)) put(&needed, k);
        }
        writes(w, to, e->copy.count);
        for (uint32_t k = 0; k < e->copy.count; ++k) {
          if (has(needed, k)) reads(w, from + k, 1);
        }
        break;
      }
      case GRAPH_OP_ZERO:
        if (!channelOf(g, e->zero.dst, e->zero.count, &to)) {
          w->ok = false;
          break;
        }
        writes(w, to, e->zero.count);
        break;
      case GRAPH_OP_NESTED:
        // Only a subgraph's own nested subgraphs: a list built there finds
        // this one again, which an alias's would not.
        if (depth + 1 >= GRAPH_MAX_DEPTH || e->nested.sub == nullptr || graph_parentSub(e->nested.sub) != sub) {
          w->ok = false;
          break;
        }
        if (e->nested.sub->tmpl == nullptr ||
            e->nested.sub->firstChannel + uint64_t{e->nested.sub->tmpl[T_CHANNELS]} > GRAPH_REST_CHANNELS) {
          w->ok = false;
          break;
        }
        for (uint32_t c = 0; c < e->nested.sub->tmpl[T_CHANNELS]; ++c) put(&w->scratch, e->nested.sub->firstChannel + c);
        walkBack(g, e->nested.sub, depth + 1, w);
        break;
      default: w->ok = false; break;
    }
  }
}

// Whether every block in the list (and in the lists nested in it) would
// leave things as they are on silent input.
bool allQuiet(const TorsaCore_Graph_Sub* sub, uint32_t depth) {
  for (uint32_t i = 0; i < sub->listCount; ++i) {
    const TorsaCore_Graph_Entry* e = &sub->list[i];
    if (e->op == GRAPH_OP_PROCESS) {
      const TorsaCore_Block_Ctx* ctx = e->process.ctx;
      const auto* desc = static_cast<const TorsaCore_Block_Desc*>(ctx->self->kind);
      if (!desc->quiet(ctx)) return false;
    } else if (e->op == GRAPH_OP_NESTED) {
      if (depth + 1 >= GRAPH_MAX_DEPTH || !allQuiet(e->nested.sub, depth + 1)) return false;
    }
  }
  return true;
}

// Whether every block in the list (and in the lists nested in it) keeps a
// quiet yes through its runs.
bool allHold(const TorsaCore_Graph_Sub* sub, uint32_t depth) {
  for (uint32_t i = 0; i < sub->listCount; ++i) {
    const TorsaCore_Graph_Entry* e = &sub->list[i];
    if (e->op == GRAPH_OP_PROCESS) {
      const TorsaCore_Block_Ctx* ctx = e->process.ctx;
      if (!static_cast<const TorsaCore_Block_Desc*>(ctx->self->kind)->quietHolds) return false;
    } else if (e->op == GRAPH_OP_NESTED) {
      if (depth + 1 >= GRAPH_MAX_DEPTH || !allHold(e->nested.sub, depth + 1)) return false;
    }
  }
  return true;
}

// The blocks with a rest callback, in run order, while they fit; one more
// than fits when they do not.
void collectRest(const TorsaCore_Graph_Sub* sub, uint32_t depth, uint32_t* count, TorsaCore_Block_Ctx** out) {
  for (uint32_t i = 0; i < sub->listCount && *count <= GRAPH_REST_CALLS; ++i) {
    const TorsaCore_Graph_Entry* e = &sub->list[i];
    if (e->op == GRAPH_OP_PROCESS) {
      TorsaCore_Block_Ctx* ctx = e->process.ctx;
      if (static_cast<const TorsaCore_Block_Desc*>(ctx->self->kind)->rest == nullptr) continue;
      if (*count < GRAPH_REST_CALLS) out[*count] = ctx;
      ++*count;
    } else if (e->op == GRAPH_OP_NESTED && depth + 1 < GRAPH_MAX_DEPTH) {
      collectRest(e->nested.sub, depth + 1, count, out);
    }
  }
}

void restAll(const TorsaCore_Graph_Sub* sub, uint32_t depth) {
  for (uint32_t i = 0; i < sub->listCount; ++i) {
    const TorsaCore_Graph_Entry* e = &sub->list[i];
    if (e->op == GRAPH_OP_PROCESS) {
      TorsaCore_Block_Ctx* ctx = e->process.ctx;
      const auto* desc = static_cast<const TorsaCore_Block_Desc*>(ctx->self->kind);
      if (desc->rest != nullptr) desc->rest(ctx);
    } else if (e->op == GRAPH_OP_NESTED && depth + 1 < GRAPH_MAX_DEPTH) {
      restAll(e->nested.sub, depth + 1);
    }
  }
}

bool silentAny(const float* p, uint64_t bytes) {
  uint32_t bits = 0;
  for (uint64_t k = 0; k < bytes / sizeof(float); ++k) {
    uint32_t word;
    std::memcpy(&word, p + k, sizeof word);
    bits |= word;
  }
  return bits == 0;
}

template <uint64_t Bytes>
bool silentChannel(const float* channel, uint64_t bytes) {
  if constexpr (Bytes != 0) {
    static_assert(Bytes == 16 * sizeof(float), "the usual block is 16 samples");
    return silentUsual(channel);
  } else {
    return silentAny(channel, bytes);
  }
}

// Whether a channel of the subgraph's inputs carries signal. The one found
// carrying it last time is asked first: a path that plays tends to go on
// playing, and it is often not the first of the inputs. Bytes is the
// block's size when it is the usual one (the checks then have a fixed
// length), 0 for any other.
template <uint64_t Bytes>
bool anyHeard(TorsaCore_Graph_Sub* sub, const float* signal, uint64_t bytes) {
  const uint64_t stride = bytes / sizeof(float);
  const uint32_t last = sub->heardLast;
  if (last < GRAPH_REST_CHANNELS && !silentChannel<Bytes>(signal + last * stride, bytes)) return true;
  for (uint32_t word = 0; word < GRAPH_REST_CHANNELS / 64; ++word) {
    for (uint64_t bits = sub->restInputs.bits[word]; bits != 0; bits &= bits - 1) {
      const uint32_t c = word * 64 + static_cast<uint32_t>(__builtin_ctzll(bits));
      if (!silentChannel<Bytes>(signal + c * stride, bytes)) {
        sub->heardLast = c;
        return true;
      }
    }
  }
  return false;
}

template <uint64_t Bytes>
void clearAll(const GraphChannelSet& set, float* signal, uint64_t bytes) {
  const uint64_t stride = bytes / sizeof(float);
  for (uint32_t word = 0; word < GRAPH_REST_CHANNELS / 64; ++word) {
    for (uint64_t bits = set.bits[word]; bits != 0; bits &= bits - 1) {
      const uint32_t c = word * 64 + static_cast<uint32_t>(__builtin_ctzll(bits));
      std::memset(signal + c * stride, 0, Bytes != 0 ? Bytes : bytes);
    }
  }
}

constexpr uint64_t kUsualBytes = 64;

}  // namespace

TorsaCore_Graph_Sub* graph_parentSub(const TorsaCore_Graph_Sub* sub) {
  if (sub == nullptr || sub->portCount == 0 || sub->ports == nullptr) return nullptr;
  const TorsaCore_Graph_Port* holder = sub->ports[0].owner;
  return holder != nullptr ? ownerSub(holder) : nullptr;
}

void graph_selectRest(bool on) { g_restOff.store(!on, std::memory_order_relaxed); }

void graph_findRest(const TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub) {
  sub->restable = 0;
  if (sub->tmpl == nullptr || sub->listCount == 0) return;
  const uint32_t first = sub->firstChannel;
  const uint64_t count = sub->tmpl[T_CHANNELS];
  if (first + count > GRAPH_REST_CHANNELS) return;
  Walk w{};
  w.ok = true;
  for (uint32_t c = 0; c < GRAPH_REST_CHANNELS; ++c) {
    if (c < first || c >= first + count) put(&w.live, c);
  }
  walkBack(graph, sub, sub->depth, &w);
  if (!w.ok) return;
  GraphChannelSet inputs{}, outside{};
  for (uint32_t c = 0; c < GRAPH_REST_CHANNELS; ++c) {
    if (has(w.live, c) && has(w.read, c)) put(&inputs, c);
    if (has(w.written, c) && (c < first || c >= first + count) && !has(w.scratch, c)) put(&outside, c);
  }
  sub->restInputs = inputs;
  sub->heardLast = GRAPH_REST_CHANNELS;
  sub->restWrites = outside;
  sub->restCount = 0;
  collectRest(sub, sub->depth, &sub->restCount, sub->restCtx);
  sub->quietAt = 0;
  sub->quietHolds = allHold(sub, sub->depth) ? 1 : 0;
  sub->restable = 1;
}

void graph_wakeRest(TorsaCore_Graph* graph) {
  std::atomic_ref<uint32_t>(graph->restEpoch).fetch_add(1, std::memory_order_relaxed);
}

bool graph_tryRest(const TorsaCore_Graph* graph, TorsaCore_Graph_Sub* sub) {
  if (sub->restable == 0 || g_restOff.load(std::memory_order_relaxed)) return false;
  const uint64_t bytes = graph->blockBytes;
  const bool usual = bytes == kUsualBytes;
  const bool heard = usual ? anyHeard<kUsualBytes>(sub, graph->mem.signal, bytes)
                           : anyHeard<0>(sub, graph->mem.signal, bytes);
  if (heard) {
    // It runs: what its blocks were found to be holds on only where each
    // of them keeps it through a run.
    if (sub->quietHolds == 0) sub->quietAt = 0;
    return false;
  }
  // Found quiet at this count and rested since, the blocks are as they
  // were: nothing that could change them has happened, and a skipped run
  // changes nothing.
  const uint32_t epoch =
      std::atomic_ref<uint32_t>(const_cast<uint32_t&>(graph->restEpoch)).load(std::memory_order_relaxed) + 1;
  if (sub->quietAt != epoch) {
    if (!allQuiet(sub, sub->depth)) return false;
    sub->quietAt = epoch;
  }
  if (sub->restCount <= GRAPH_REST_CALLS) {
    for (uint32_t k = 0; k < sub->restCount; ++k) {
      TorsaCore_Block_Ctx* ctx = sub->restCtx[k];
      static_cast<const TorsaCore_Block_Desc*>(ctx->self->kind)->rest(ctx);
    }
  } else {
    restAll(sub, sub->depth);
  }
  if (usual) {
    clearAll<kUsualBytes>(sub->restWrites, graph->mem.signal, bytes);
  } else {
    clearAll<0>(sub->restWrites, graph->mem.signal, bytes);
  }
  return true;
}
