// Where a plug-in module's data files lie. A module ships as a bundle,
// <name>.<ext>/Contents/<arch>-linux/<name>.so, and carries its data in
// <name>.<ext>/Contents/Resources/; a bundle copied anywhere keeps working.
// Installs that share one copy of the data keep it in the machine data
// folder, <machine application data>/Vantrel/<product>/data/, which is
// searched second.
#pragma once

#include <cstdint>

#include "foundation/qv_string.h"

// What QvFindModuleDataFile answers when no folder holds the file.
constexpr int32_t kQvModuleDataMissing = -103;

// The resources folder of the bundle whose binary is at modulePath, ending
// in '/': the binary's folder must lie in a "Contents" folder. -> false,
// out empty, for any other path.
bool QvBundleResourcesFolder(const char* modulePath, QvString& out);

// The same for the module this code is linked into, found from its own
// loaded image. -> false outside a bundle (a test program, say).
bool QvThisModuleResourcesFolder(QvString& out);

// The machine data folder of product, ending in '/'; familyFolder names the
// family's shared folder ("Ironwake") instead. -> false when the machine's
// application data folder is not known.
bool QvMachineDataFolder(const char* product, bool familyFolder, QvString& out);

// The first of bundleFolder (may be empty: none) and the machine data
// folder of product that holds a file called name. -> 0 with out its
// path, or kQvModuleDataMissing with searched naming the folders looked in
// (for the one line the caller reports).
int32_t QvFindDataFileIn(const QvString& bundleFolder, const char* product, const char* name, QvString& out,
                         QvString& searched);

// QvFindDataFileIn with this module's own bundle.
int32_t QvFindModuleDataFile(const char* product, const char* name, QvString& out, QvString& searched);
