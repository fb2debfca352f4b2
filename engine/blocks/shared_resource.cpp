// Windows onto memory the program binds to the block (its host data areas):
// the writer stores its input at a circular position inside the window, the
// reader plays the window back. A writer and a reader bound to the same area
// pass audio between places of a graph with a delay set by the window.
//
// Window offset, sample count and window length are kept inside the selected
// area whatever the parameters say, so neither block ever touches memory
// outside it.
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

struct HostArea {
  uint32_t* words;
  int32_t size;  // 32-bit words
};

struct WindowCoef {
  int32_t selected;  // 1, 2 or 3; anything else: none
  int32_t position;
  uint32_t* buffer;
  int32_t blocksPerWindow;  // k
  int32_t extraSamples;     // e
  int32_t length;           // L
  int32_t offset;           // o
  HostArea areas[3];
};

static_assert(sizeof(WindowCoef) == 80);

int32_t wordsAsInt(uint32_t words) { return words > INT32_MAX ? INT32_MAX : static_cast<int32_t>(words); }

const HostArea* selectedArea(const WindowCoef* coef) {
  if (coef->selected < 1 || coef->selected > 3) return nullptr;
  const HostArea* area = &coef->areas[coef->selected - 1];
  return area->words != nullptr ? area : nullptr;
}

void windowInit(TorsaCore_Block_Ctx* ctx) {
  WindowCoef* coef = spb::coefOf<WindowCoef>(ctx);
  *coef = WindowCoef{};
  for (int a = 0; a < 3; ++a) {
    coef->areas[a].words = static_cast<uint32_t*>(ctx->resource[a]);
    coef->areas[a].size = ctx->resource[a] != nullptr ? wordsAsInt(ctx->resourceWords[a]) : 0;
  }
  coef->selected = 1;
  coef->buffer = coef->areas[0].words;
  // The window starts empty (k = e = 0), so length 0 and offset 0.
}

// The window from the stored offset and count, cut to the selected area.
void placeWindow(TorsaCore_Block_Ctx* ctx, WindowCoef* coef) {
  coef->position = 0;
  const HostArea* area = selectedArea(coef);
  coef->buffer = area != nullptr ? area->words : nullptr;
  const int64_t size = area != nullptr ? area->size : 0;
  int64_t offset = coef->offset;
  if (offset >= size) offset = size - 1;
  if (offset < 0) offset = 0;
  int64_t count = static_cast<int64_t>(spb::blockLength(ctx)) * coef->blocksPerWindow + coef->extraSamples;
  if (count < 0) count = 0;
  int64_t length = size < offset + count ? size - offset : count;
  if (length < 0) length = 0;
  coef->offset = static_cast<int32_t>(offset);
  coef->length = static_cast<int32_t>(length);
  // Areas 1 and 2 start the window silent; area 3 keeps what it holds.
  if (area != nullptr && coef->selected != 3) {
    const int64_t clear = count < size ? count : size;
    std::memset(area->words, 0, static_cast<size_t>(clear) * sizeof(uint32_t));
  }
}

// 1 area selector (integer), 2 blocks per window, 3 extra samples,
// 4 window offset (floats, truncated).
void windowSetParam(TorsaCore_Block_Ctx* ctx) {
  WindowCoef* coef = spb::coefOf<WindowCoef>(ctx);
  switch (ctx->paramIndex) {
    case 1: coef->selected = spb::paramInt(ctx); break;
    case 2: coef->blocksPerWindow = spb::saturatingInt(spb::paramFloat(ctx)); break;
    case 3: coef->extraSamples = spb::saturatingInt(spb::paramFloat(ctx)); break;
    case 4: coef->offset = spb::saturatingInt(spb::paramFloat(ctx)); break;
    default: return;
  }
  placeWindow(ctx, coef);
}

void writeProcess(TorsaCore_Block_Ctx* ctx) {
  WindowCoef* coef = spb::coefOf<WindowCoef>(ctx);
  if (coef->buffer == nullptr || coef->length <= 0) return;
  uint32_t* window = coef->buffer + coef->offset;
  const int32_t n = spb::blockLength(ctx);
  int32_t pos = coef->position;
  if (pos < 0 || pos >= coef->length) pos = 0;
  for (int32_t i = 0; i < n; ++i) {
    std::memcpy(&window[pos], &ctx->input[i], sizeof(uint32_t));
    if (++pos >= coef->length) pos = 0;
  }
  coef->position = pos;
}

void readProcess(TorsaCore_Block_Ctx* ctx) {
  WindowCoef* coef = spb::coefOf<WindowCoef>(ctx);
  const int32_t n = spb::blockLength(ctx);
  if (coef->buffer == nullptr || coef->length <= 0) {
    std::memset(ctx->output, 0, static_cast<size_t>(n) * sizeof(float));
    return;
  }
  const uint32_t* window = coef->buffer + coef->offset;
  int32_t pos = coef->position;
  if (pos < 0 || pos >= coef->length) pos = 0;
  for (int32_t i = 0; i < n; ++i) {
    std::memcpy(&ctx->output[i], &window[pos], sizeof(uint32_t));
    if (++pos >= coef->length) pos = 0;
  }
  coef->position = pos;
}

}  // namespace

TorsaCore_Block_Desc* spb_getSharedResourceRead(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 9121, "QvSPB_SharedResourceRead", "SharedResRead", 0, 1, 80, 0, 0, 0, 0);
  desc.init = windowInit;
  desc.setParam = windowSetParam;
  desc.process = readProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getSharedResourceWrite(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 9122, "QvSPB_SharedResourceWrite", "SharedResWrite", 1, 0, 80, 0, 0, 0, 0);
  desc.init = windowInit;
  desc.setParam = windowSetParam;
  desc.process = writeProcess;
  return &desc;
}
