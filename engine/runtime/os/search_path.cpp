#include "engine/runtime/os/search_path.h"

#include <cstdlib>
#include <cstring>

bool fio_searchFind(const TorsaCore_Search_Path* sp, const char* name, char* outPath) {
  if (outPath == nullptr) return false;
  outPath[0] = '\0';
  if (sp == nullptr || name == nullptr) return false;
  uint32_t count = sp->count < 2 ? sp->count : 2;
  for (uint32_t i = 0; i < count; ++i) {
    const char* dir = sp->dirs[i];
    if (strnlen(dir, FIO_PATH_CAP) >= FIO_PATH_CAP) continue;
    if (fio_joinPath(outPath, dir, name) != TORSACORE_OK) continue;
    if (fio_exists(outPath)) return true;
  }
  outPath[0] = '\0';
  return false;
}

TorsaCore_Result fio_searchOpen(const TorsaCore_Search_Path* sp, const char* name,
                                TorsaCore_File_Stream** out) {
  if (out == nullptr) return TORSACORE_E_BAD_ARG;
  *out = nullptr;
  if (sp == nullptr || name == nullptr || name[0] == '\0') return TORSACORE_E_BAD_ARG;
  char path[FIO_PATH_CAP];
  if (!fio_searchFind(sp, name, path)) return TORSACORE_E_NOT_FOUND;
  // Plain calloc: streams are opened from threads that do not hold the
  // engine lock, so the engine pools are out of reach here.
  TorsaCore_File_Stream* s = static_cast<TorsaCore_File_Stream*>(calloc(1, sizeof(TorsaCore_File_Stream)));
  if (s == nullptr) return TORSACORE_E_NO_RECORD;
  TorsaCore_Result r = fio_openStdio(s, path);
  if (r != TORSACORE_OK) {
    free(s);
    return r;
  }
  *out = s;
  return TORSACORE_OK;
}

TorsaCore_Result fio_searchSize(const TorsaCore_Search_Path* sp, const char* name, uint64_t* outSize) {
  if (outSize == nullptr || sp == nullptr || name == nullptr || name[0] == '\0') return TORSACORE_E_BAD_ARG;
  char path[FIO_PATH_CAP];
  if (!fio_searchFind(sp, name, path)) return TORSACORE_E_NOT_FOUND;
  TorsaCore_File_Status st;
  TorsaCore_Result r = fio_status(path, &st);
  if (r != TORSACORE_OK) return r;
  *outSize = st.size;
  return TORSACORE_OK;
}
