/*
 * Looks up a module's dialog template by number or by name, walking a pointer table that must end
 * in null; the first match wins, and a null module, table or name, or an empty name, finds
 * nothing.
 */
#include "app/dialogs/dialog_template.h"

#include <strings.h>

#include "app/utilities/module_record.h"

const QvDlgTemplate* QvFindDialogTemplate(const QvModuleRecord* module, uint32_t id) {
  if (!module || !module->templates) return nullptr;
  for (const QvDlgTemplate* const* t = module->templates; *t; ++t) {
    if ((*t)->id == id) return *t;
  }
  return nullptr;
}

const QvDlgTemplate* QvFindDialogTemplateByName(const QvModuleRecord* module, const char* name) {
  if (!module || !module->templates || !name || !*name) return nullptr;
  for (const QvDlgTemplate* const* t = module->templates; *t; ++t) {
    if ((*t)->name && strcasecmp((*t)->name, name) == 0) return *t;
  }
  return nullptr;
}
