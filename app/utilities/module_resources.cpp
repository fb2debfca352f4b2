/*
 * Walks a resource list to its null-bytes end; a named entry is never found by its number.
 */
#include <strings.h>

#include "app/utilities/module_record.h"

const QvModuleResource* QvFindModuleResource(const QvModuleResource* list, uint32_t id, const char* name) {
  for (const QvModuleResource* r = list; r && r->bytes; ++r) {
    if (name ? r->name && strcasecmp(r->name, name) == 0 : !r->name && r->id == id) return r;
  }
  return nullptr;
}
