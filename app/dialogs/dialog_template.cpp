#include "app/dialogs/dialog_template.h"

#include "app/utilities/module_record.h"

const QvDlgTemplate* QvFindDialogTemplate(const QvModuleRecord* module, uint32_t id) {
  if (!module || !module->templates) return nullptr;
  for (const QvDlgTemplate* const* t = module->templates; *t; ++t) {
    if ((*t)->id == id) return *t;
  }
  return nullptr;
}
