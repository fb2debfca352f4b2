// What a module says of itself and what it carries: its name, its version
// quad, the product it belongs to, and the resources its dialogs are built
// from (dialog templates, their list-initialisation records, images). Each
// module compiles in its own record, generated from the project's version
// (iw_module_record); a program without one (a test, say) may define its
// own. A module handle is a const QvModuleRecord*.
#pragma once

#include <cstdint>

// The dialog manager's template table (app/dialogs/dialog_template.h).
struct QvDlgTemplate;

// One block of module data, found by number or by name: the
// list-initialisation records of the template with the same id, or an
// image (PNG bytes). A list of them ends with an entry whose bytes are
// null.
struct QvModuleResource {
  uint32_t id;
  const char* name;  // null for one known only by its number
  const uint8_t* bytes;
  uint32_t size;
};

struct QvModuleRecord {
  const char* name;     // "Vorn"
  uint16_t version[4];  // major, minor, patch, fourth
  const char* product;  // "Ironwake: Vorn"
  // Null-terminated; null where the module has none.
  const QvDlgTemplate* const* templates;
  const QvModuleResource* listInits;
  const QvModuleResource* images;
};

// The record of the module this code was linked into; null when it has none.
const QvModuleRecord* QvThisModuleRecord();

// The entry of list with this id (name null) or this name (compared
// without case, as resource names are); null when there is none.
const QvModuleResource* QvFindModuleResource(const QvModuleResource* list, uint32_t id, const char* name);
