// Pages and files opened in the desktop's own handler (xdg-open), the way
// the framework opens the support pages, the user guide and downloads.
// Only what cannot be taken for anything else is passed on: an https
// address, or a file or folder that exists at an absolute path.
#pragma once

#include "foundation/qv_string.h"

// Starts xdg-open with the target as its one argument (no shell between)
// and reaps it when it ends; true once it started. An address that is not
// https, has spaces or control characters, a relative path, a missing
// file and anything that could read as an option: false, nothing runs.
bool QvShellOpen(const QvString& target);
// Running a program with raised rights has no counterpart here: false,
// nothing runs.
bool QvShellExecuteElevated(const char* path);
