// Where the editor's resources (skins, images, fonts, string tables) are:
// the module bundle's Contents/Resources/res when the bundle carries one,
// else res beside the data folder in the machine's application-data folder,
// <install root>/share/Vantrel/<module name>/res.
#pragma once

#include "app/utilities/module_record.h"
#include "foundation/qv_string.h"

// Ends without a separator; empty when neither can be named.
QvString QvEditorResourceFolder(const QvModuleRecord* module);
