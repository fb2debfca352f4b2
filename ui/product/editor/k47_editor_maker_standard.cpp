// Linked into the modules of variants with the standard knobs: their
// editors open the product's application object.
#include "ui/product/k47_editor_app.h"

namespace {

std::unique_ptr<QvEditorApp> MakeApp() {
  return K47MakeEditorApp(nullptr);
}

const bool g_installed = (QvSetEditorAppMaker(&MakeApp), true);

}  // namespace
