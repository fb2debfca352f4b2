// Linked into the Kesh module: its editor opens the product's application
// object with the treadle as its knob.
#include "ui/product/k47_editor_app.h"
#include "ui/variants/kesh/kesh_knob_hook.h"

namespace {

std::unique_ptr<QvEditorApp> MakeApp() {
  return K47MakeEditorApp(&K47KeshCreateKnob);
}

const bool g_installed = (QvSetEditorAppMaker(&MakeApp), true);

}  // namespace
