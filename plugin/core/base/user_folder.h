// Whether a folder named in the shared preferences may be used: an
// absolute path to a folder that exists. A relative one would depend on the
// host's working folder, a missing one would lose every file put there.
#pragma once

#include "foundation/qv_string.h"

bool QvIsUsableUserFolder(const QvString& path);
