// The product's application object with the product's user interface, as
// the plug-in editor opens it; knobHook is the variant's own knob.
#pragma once

#include <memory>

#include "plugin/vst3/shell/editor/editor_app.h"
#include "ui/factory/varnholt_widget_factory.h"

std::unique_ptr<QvEditorApp> K47MakeEditorApp(VarnholtWidgetFactory::KnobHook knobHook);
