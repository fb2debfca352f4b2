// The skin loader: a skin file through the XML engine into widgets.
//
// Paths: one holding a folder separator ('/' or '\') makes its folder the
// base folder, shared by every load of the process; a bare file name is
// read from the base folder. That is how an included file named without a
// folder is found beside the panel that includes it.
#pragma once

#include <cstdint>

#include "gui/toolkit/skin/zq_skin_engine.h"

class ZqWidget;

enum ZqSkinLoadResult : int32_t {
  kZqSkinLoaded = 0,
  kZqSkinBadArgument = -2,    // no engine, path or out pointer
  kZqSkinPathTooLong = -100,  // a folder or path of 1,024 characters or more
};

// The folder and the full path each hold fewer than this many bytes.
constexpr size_t kZqSkinPathCapacity = 1024;
// How deep includes may nest; a deeper or circular one builds nothing.
constexpr int32_t kZqSkinMaxIncludeDepth = 16;

// Loads the file, builds each top-level element (asking delegate first,
// which may be null), adds the widgets to parent when there is one and,
// with broadcast, tells each new tree it came from a skin
// (kZqWindowEventSkinBuilt). *first gets the first top-level element's
// widget, null when that element built nothing. Without a parent the later
// top-level widgets are deleted: nobody could reach them. Answers 0 (also
// when the document's root is not a skin element and nothing is built), a
// ZqSkinLoadResult code, or the engine's non-zero load code as it is.
int32_t ZqS_LoadSkin(IZqS_XMLEngine* engine, const char* path, ZqS_WidgetCreateDelegate* delegate,
                     ZqWidget* parent, bool broadcast, ZqWidget** first);

// The base folder, with its trailing separator; "" before any load set it.
const char* ZqS_GetBaseFolder();
// Restores a base folder read before (a folder too long is ignored).
void ZqS_SetBaseFolder(const char* folder);
