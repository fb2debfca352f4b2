// Reading a bound graph image. Binding rewrites offsets in place, so a
// damaged image could leave offsets that were never checked in their final
// form; every read resolves an offset against the image bounds again and
// yields null when the range does not lie inside the image.
#pragma once

#include <cstdint>

#include "engine/runtime/graph/graph.h"

namespace graph_rec {

// Word counts of the image records.
constexpr uint32_t kHeaderWords = 17;
constexpr uint32_t kTemplateWords = 7;
constexpr uint32_t kPortWords = 20;
constexpr uint32_t kResourceWords = 4;
constexpr uint32_t kClauseWords = 3;
constexpr uint32_t kTermWords = 2;

// Port record words.
enum : uint32_t {
  P_INDEX = 0, P_CONDITION = 1, P_CLAUSES = 2, P_TERMINAL = 4, P_CANONICAL = 5, P_TYPE = 6,
  P_IN_COUNT = 7, P_IN_LIST = 8, P_OUT_COUNT = 9, P_OUT_LIST = 10, P_PARAM_COUNT = 11, P_PARAMS = 12,
  P_COEF = 13, P_STATE = 14, P_LARGE = 15, P_SUBS = 16, P_PORTS = 17, P_RESOURCES = 18, P_RESOURCE = 19,
};

// Template record words.
enum : uint32_t { T_CHANNELS = 1, T_PORT_COUNT = 2, T_PORTS = 3, T_RES_COUNT = 4, T_RESOURCES = 5 };

// `words` words at byte offset `off` from `base`, or null when outside the image.
inline const uint32_t* resolve(const uint32_t* image, uint32_t imageWords, const void* base, int32_t off,
                               uint64_t words) {
  const uintptr_t lo = reinterpret_cast<uintptr_t>(image);
  const uintptr_t hi = lo + uint64_t{imageWords} * 4;
  const uintptr_t at = reinterpret_cast<uintptr_t>(base) + static_cast<intptr_t>(off);
  if ((off & 3) != 0 || at < lo || at > hi) return nullptr;
  if (words > (hi - at) / 4) return nullptr;
  return reinterpret_cast<const uint32_t*>(at);
}

inline const uint32_t* resolve(const TorsaCore_Graph* g, const void* base, uint32_t off, uint64_t words) {
  if (g->image == nullptr) return nullptr;
  return resolve(g->image, g->imageWords, base, static_cast<int32_t>(off), words);
}

// Template 0 is the root template, n >= 1 table entry n-1.
inline const uint32_t* templateRecord(const TorsaCore_Graph* g, uint32_t number) {
  if (g->image == nullptr) return nullptr;
  if (number == 0) return resolve(g, g->image, 8 * 4, kTemplateWords);
  const uint32_t* table = resolve(g, g->image, g->image[16], 0);
  if (table == nullptr || number - 1 >= g->image[15]) return nullptr;
  return resolve(g, table, (number - 1) * kTemplateWords * 4, kTemplateWords);
}

inline const uint32_t* portRecords(const TorsaCore_Graph* g, const uint32_t* tmpl) {
  return resolve(g, tmpl, tmpl[T_PORTS], uint64_t{kPortWords} * tmpl[T_PORT_COUNT]);
}

inline const uint32_t* resourceRecords(const TorsaCore_Graph* g, const uint32_t* tmpl) {
  return resolve(g, tmpl, tmpl[T_RESOURCES], uint64_t{kResourceWords} * tmpl[T_RES_COUNT]);
}

// First entry of a channel list, 0 for an empty list; false when the list
// lies outside the image.
inline bool firstChannel(const TorsaCore_Graph* g, const uint32_t* rec, uint32_t countWord, uint32_t listWord,
                         uint32_t* out) {
  *out = 0;
  if (rec[countWord] == 0) return true;
  const uint32_t* list = resolve(g, rec, rec[listWord], rec[countWord]);
  if (list == nullptr) return false;
  *out = list[0];
  return true;
}

}  // namespace graph_rec
