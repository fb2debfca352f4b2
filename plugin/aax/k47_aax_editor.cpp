#include "plugin/aax/k47_aax_editor.h"

AAX_IACFUnknown* K47AAXEditor::Create() {
  return nullptr;
}
