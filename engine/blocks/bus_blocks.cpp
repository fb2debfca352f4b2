// Buses carry audio between places of a graph through a region shared by
// all bus blocks of one width in one engine. PutBus blocks add into a slot;
// the GetBus reads the slot and empties it, so puts after the get of a block
// arrive in the next block.
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

// Both kinds of block run callbacks templated on a bus width and reach their audio through slotOf,
// which turns a slot number into an address in the region taken from ctx->shared. Slots lie one
// after another, and inside a slot the channels do too, 16 samples each. Puts add to what is
// there, so the emptying done by the get is what stops a slot from growing block after block. The
// GetBus descriptors carry the region's size and the callback that clears it; each PutBus
// descriptor gives the id of the GetBus of its own width instead.
constexpr int32_t kSlotSamples = 16;  // samples per channel in a slot

struct BusCoef {
  int32_t slot;
  int32_t slotCount;
  float* region;
};

// Two 32-bit integers and an 8-byte pointer, so this holds for 64-bit targets; the descriptors
// below pass the same 16 to describe.
static_assert(sizeof(BusCoef) == 16);

struct BusWidth {
  int32_t width;
  int32_t slots;
};

// The templates take these by reference, so each must remain an object with static storage; width
// and slot count are then compile-time constants in every instance.
constexpr BusWidth kBus1 = {1, 12};
constexpr BusWidth kBus2 = {2, 10};
constexpr BusWidth kBus4 = {4, 1};
constexpr BusWidth kBus8 = {8, 1};
constexpr BusWidth kBus12 = {12, 1};

// The cast comes first so that the whole product is computed in 64 bits. For the 2-channel bus: 10
// x 2 x 16 x 4 = 1280 bytes.
constexpr uint64_t regionBytes(BusWidth bus) {
  return static_cast<uint64_t>(bus.slots) * bus.width * kSlotSamples * sizeof(float);
}

// The region pointer is kept even when it is null; slotOf tests it on every block, so nothing has
// to fail here.
template <const BusWidth& W>
void busInit(TorsaCore_Block_Ctx* ctx) {
  BusCoef* coef = spb::coefOf<BusCoef>(ctx);
  coef->slot = 0;
  coef->slotCount = W.slots;
  coef->region = static_cast<float*>(ctx->shared);
}

// All-zero bytes read as 0.0f. The puts add to the existing contents, so the region must be
// cleared before the first of them runs.
template <const BusWidth& W>
void busInitShared(TorsaCore_Block_Ctx* ctx) {
  if (ctx->shared != nullptr) std::memset(ctx->shared, 0, regionBytes(W));
}

// The index is stored unchecked, since slotOf compares it with the slot count each time a block is
// processed.
void busSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex == 1) spb::coefOf<BusCoef>(ctx)->slot = spb::paramInt(ctx);
}

// The start of the block's slot, or null when the slot index is out of range.
template <const BusWidth& W>
float* slotOf(const BusCoef* coef) {
  if (coef->region == nullptr || coef->slot < 0 || coef->slot >= coef->slotCount) return nullptr;
  // The offset counts floats: in the 2-channel bus, slot 3 starts at 2 x 16 x 3 = 96, and its
  // second channel at 112.
  return coef->region + static_cast<int64_t>(W.width) * kSlotSamples * coef->slot;
}

// Without this limit a block longer than 16 samples would run into the next channel or slot, or
// past the end of the region.
int32_t slotLength(const TorsaCore_Block_Ctx* ctx) {
  const int32_t n = spb::blockLength(ctx);
  return n < kSlotSamples ? n : kSlotSamples;
}

template <const BusWidth& W>
void putProcess(TorsaCore_Block_Ctx* ctx) {
  float* slot = slotOf<W>(spb::coefOf<BusCoef>(ctx));
  if (slot == nullptr) return;
  const int32_t n = slotLength(ctx);
  const int32_t stride = spb::channelStride(ctx);
  for (int32_t k = 0; k < W.width; ++k) {
    const float* in = ctx->input + static_cast<int64_t>(k) * stride;
    float* dst = slot + k * kSlotSamples;
    // Adding rather than storing lets several puts mix in one slot.
    for (int32_t i = 0; i < n; ++i) dst[i] += in[i];
  }
}

template <const BusWidth& W>
void getProcess(TorsaCore_Block_Ctx* ctx) {
  float* slot = slotOf<W>(spb::coefOf<BusCoef>(ctx));
  if (slot == nullptr) return;
  const int32_t n = slotLength(ctx);
  const int32_t stride = spb::channelStride(ctx);
  for (int32_t k = 0; k < W.width; ++k) {
    float* out = ctx->output + static_cast<int64_t>(k) * stride;
    float* src = slot + k * kSlotSamples;
    for (int32_t i = 0; i < n; ++i) {
      // The sample is copied out before it is cleared. A second get on the same slot, with no put
      // in between, therefore reads silence.
      out[i] = src[i];
      src[i] = 0.0f;
    }
  }
}

// Sets initShared, which putBus leaves alone, so clearing the region belongs to the get side.
template <const BusWidth& W>
TorsaCore_Block_Desc* getBus(TorsaCore_Block_Desc* desc) {
  desc->init = busInit<W>;
  desc->initShared = busInitShared<W>;
  desc->setParam = busSetParam;
  desc->process = getProcess<W>;
  return desc;
}

template <const BusWidth& W>
TorsaCore_Block_Desc* putBus(TorsaCore_Block_Desc* desc) {
  desc->init = busInit<W>;
  desc->setParam = busSetParam;
  desc->process = putProcess<W>;
  return desc;
}

// Pins the region sizes, so a change to a width, a slot count or kSlotSamples must be made here as
// well.
static_assert(regionBytes(kBus1) == 768 && regionBytes(kBus2) == 1280 && regionBytes(kBus4) == 256 &&
              regionBytes(kBus8) == 512 && regionBytes(kBus12) == 768);

}  // namespace

using spb::describe;

// The descriptor is a function-local static: repeated calls fill in the same object again and
// return the same pointer.
TorsaCore_Block_Desc* spb_getGetBus_1Way(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9752, "QvSPB_GetBus_1Way", "GetBus_1Way", 0, 1, 16, 0, 0, regionBytes(kBus1), 0);
  return getBus<kBus1>(&desc);
}

TorsaCore_Block_Desc* spb_getGetBus_2Way(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9754, "QvSPB_GetBus_2Way", "GetBus_2Way", 0, 2, 16, 0, 0, regionBytes(kBus2), 0);
  return getBus<kBus2>(&desc);
}

TorsaCore_Block_Desc* spb_getGetBus_4Way(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9753, "QvSPB_GetBus_4Way", "GetBus_4Way", 0, 4, 16, 0, 0, regionBytes(kBus4), 0);
  return getBus<kBus4>(&desc);
}

TorsaCore_Block_Desc* spb_getGetBus_8Way(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9751, "QvSPB_GetBus_8Way", "GetBus_8Way", 0, 8, 16, 0, 0, regionBytes(kBus8), 0);
  return getBus<kBus8>(&desc);
}

TorsaCore_Block_Desc* spb_getGetBus_12Way(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9750, "QvSPB_GetBus_12Way", "GetBus_12Way", 0, 12, 16, 0, 0, regionBytes(kBus12), 0);
  return getBus<kBus12>(&desc);
}

// Passes 0 for the region size and, last, 9752, the id of GetBus_1Way. The two must stay equal, as
// in the other put and get pairs.
TorsaCore_Block_Desc* spb_getPutBus_1Way(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9702, "QvSPB_PutBus_1Way", "PutBus_1Way", 1, 0, 16, 0, 0, 0, 9752);
  return putBus<kBus1>(&desc);
}

TorsaCore_Block_Desc* spb_getPutBus_2Way(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9704, "QvSPB_PutBus_2Way", "PutBus_2Way", 2, 0, 16, 0, 0, 0, 9754);
  return putBus<kBus2>(&desc);
}

TorsaCore_Block_Desc* spb_getPutBus_4Way(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9703, "QvSPB_PutBus_4Way", "PutBus_4Way", 4, 0, 16, 0, 0, 0, 9753);
  return putBus<kBus4>(&desc);
}

TorsaCore_Block_Desc* spb_getPutBus_8Way(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9701, "QvSPB_PutBus_8Way", "PutBus_8Way", 8, 0, 16, 0, 0, 0, 9751);
  return putBus<kBus8>(&desc);
}

TorsaCore_Block_Desc* spb_getPutBus_12Way(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9700, "QvSPB_PutBus_12Way", "PutBus_12Way", 12, 0, 16, 0, 0, 0, 9750);
  return putBus<kBus12>(&desc);
}
