// The user impulse-response folder's paths: a chosen file's full path is
// the folder, one '/' and the path relative to it, and the relative path
// is what the processor stores and loads.
#pragma once

#include "foundation/qv_string.h"

// folder with one '/' after it; "" for an empty folder, under which no
// file is taken.
QvString K47IrFolderPrefix(const QvString& folder);
// The relative path of fullPath below folder, or false when fullPath lies
// outside it: not under the folder's prefix, with a ".." or empty
// component, or with a NUL byte.
bool K47IrRelativePath(const QvString& folder, const QvString& fullPath, QvString* relPath);
// A path's last component without its extension (a '.' and at most three
// characters after it), and with it.
QvString K47IrDisplayName(const QvString& path);
QvString K47IrFileName(const QvString& path);
