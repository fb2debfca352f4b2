// What the product skin's tests and benchmarks share: the toolkit running
// on the fonts, pictures and face stand-ins of a variant's built resource
// folder, the panel loader they load through, and the editor window put
// together from its panels as the main view does.
#pragma once

#include <string>

#include "gui/toolkit/skin/zq_skin_engine.h"

class QvZqWidgetFactory;
class ZqWidget;

// The loader the panels go through: the framework's stand-in until the
// skin engine's ZqS_LoadSkin takes its place.
ZqS_LoadSkinFunction K47PanelLoader();

// The Vorn resource folder of this build, and its UI/ folder.
std::string K47TestResourceFolder();
std::string K47TestSkinFolder();

// Starts the toolkit on a font configuration naming only the resource
// folder, adds the folder's fonts as the process's own, its picture bundle
// and the product's face stand-ins; false when any of it is missing.
bool K47StartProductSkin();
void K47StopProductSkin();

// Loads "app-main.xml" under parent and puts the main bar, the IO bar and
// the utility drawer in their placeholders. The window, or null with
// *error the first load's code (or -1 for a missing placeholder).
ZqWidget* K47LoadMainWindow(QvZqWidgetFactory& factory, ZqWidget* parent, int32_t* error);
